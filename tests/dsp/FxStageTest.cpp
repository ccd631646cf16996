#include "StageSignals.h"
#include "dsp/FxStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
// Modern is a 175 Hz high-pass into a 1500 Hz low-pass, Vintage 250 Hz into 1100 Hz, each
// damping 1.4144272; the tan pre-warp puts the corners an octave above the names. The expected
// gains are |H(e^jw)| of those designs in double precision; a quiet signal leaves the Vintage
// saturation linear.
std::complex<double> bandResponse (double frequency, float mode)
{
    const auto [highPass, lowPass] = mode > 0.5f ? std::pair (250.0, 1100.0) : std::pair (175.0, 1500.0);
    return tanHighPass (highPass, fs, 1.4144272).response (frequency, fs) * tanLowPass (lowPass, fs, 1.4144272).response (frequency, fs);
}
} // namespace

TEST (FxStage, BandOfBothVariants)
{
    for (double frequency : { 50.0, 700.0, 10000.0 })
        for (float mode : { 0.0f, 1.0f })
            EXPECT_NEAR (settledGainDb<FxStage> (frequency, 0.001, StageControl { 1.0f, mode, mode > 0.0f }),
                         toDb (std::abs (bandResponse (frequency, mode))), 0.05)
                << frequency << " Hz, mode " << mode;

    // At full mix a 50 Hz or a 10 kHz tone is left strongly attenuated.
    for (float mode : { 0.0f, 1.0f })
        for (double frequency : { 50.0, 10000.0 })
            EXPECT_LT (toDb (std::abs (bandResponse (frequency, mode))), -20.0) << frequency << " Hz, mode " << mode;
}

TEST (FxStage, VintageSaturatesALoudBand)
{
    // A 0.9 sine at 700 Hz leaves the Vintage band at 0.9 |H(700 Hz)|; the curve
    // B + (padeTanh(1.8, B) - B) x 0.35 bends that peak.
    FxStage fx;
    fx.prepare (fs);
    const auto out = renderMono (sine (700.0, 0.9, fs, 48000), [&] (float* x) { stepFrame<1> (fx, x, { 1.0f, 1.0f, true }); });
    float peak = 0.0f;
    for (size_t n = 24000; n < out.size(); ++n)
        peak = std::max (peak, std::abs (out[n]));

    const auto band = 0.9 * std::abs (bandResponse (700.0, 1.0f));
    const auto w = std::clamp (1.8 * band, -3.0, 3.0);
    const auto bent = band + (w * (27.0 + w * w) / (27.0 + 9.0 * w * w) / 1.8 - band) * 0.35;
    EXPECT_NEAR (peak, bent, 0.001);
}

TEST (FxStage, ResetClearsTheBand)
{
    FxStage fx;
    fx.prepare (fs);
    for (float v : sine (700.0, 0.5, fs, 4800))
    {
        float frame[2] { v, v };
        stepFrame<2> (fx, frame, { 1.0f, 0.5f, true });
    }
    fx.reset();
    float frame[2] { 0.0f, 0.0f };
    stepFrame<2> (fx, frame, { 1.0f, 0.5f, true });
    EXPECT_EQ (frame[0], 0.0f);
    EXPECT_EQ (frame[1], 0.0f);
}
