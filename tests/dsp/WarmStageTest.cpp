#include "StageSignals.h"
#include "dsp/WarmStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
double warmGainDb (double frequency, float mode)
{
    return settledGainDb<WarmStage> (frequency, 0.01, StageControl { 1.0f, mode, mode > 0.0f });
}
} // namespace

// Modern is the 22.5 Hz high-pass alone (damping 0.5, its tan pre-warp puts the resonance near
// 45 Hz); Vintage is the 130 Hz low shelf (A = 1.4125375, slope 1.1885022), the 1 kHz peak
// (A = 1.0901845, Q = 0.3) and the 4 kHz low-pass (corner near 8 kHz) in series. The expected
// gains are |H(e^jw)| of those designs, written out from the cookbook in double precision.
TEST (WarmStage, ResponseOfBothVariants)
{
    const auto modern = [] (double f) { return std::abs (tanHighPass (22.5, fs, 0.5).response (f, fs)); };
    const auto vintage = [] (double f)
    {
        const auto shelfW0 = twoPi * 130.0 / fs, peakW0 = twoPi * 1000.0 / fs;
        const double A = 1.4125375, s = 1.1885022 * std::sin (shelfW0), c = std::cos (shelfW0);
        const Section shelf { A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
                              (A + 1) + (A - 1) * c + s, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - s };
        const double P = 1.0901845, alpha = std::sin (peakW0) / (2 * 0.3), cosine = -2 * std::cos (peakW0);
        const Section peak { 1 + alpha * P, cosine, 1 - alpha * P, 1 + alpha / P, cosine, 1 - alpha / P };
        return std::abs (shelf.response (f, fs) * peak.response (f, fs) * tanLowPass (4000.0, fs, 1.4144271226587684).response (f, fs));
    };

    for (double frequency : { 50.0, 1000.0, 10000.0 })
    {
        EXPECT_NEAR (warmGainDb (frequency, 0.0f), toDb (modern (frequency)), 0.02) << frequency << " Hz, Modern";
        EXPECT_NEAR (warmGainDb (frequency, 1.0f), toDb (vintage (frequency)), 0.02) << frequency << " Hz, Vintage";
    }
    EXPECT_GT (toDb (modern (50.0)), 6.0) << "the resonance near 45 Hz";
    EXPECT_LT (toDb (vintage (10000.0)), -6.0) << "the low-pass an octave above 4 kHz";
}

TEST (WarmStage, HalfwayModeBlendsThePathsLinearly)
{
    // out = h + (v - h) m: at 10 kHz |(H_modern + H_vintage) / 2| = 0.45419, well under the
    // mean of the two magnitudes because the low-pass turns the Vintage phase.
    WarmStage warm;
    warm.prepare (fs);
    const StageControl control { 1.0f, 0.5f, true };
    const auto out = renderMono (sine (10000.0, 0.01, fs, 96000), [&] (float* x) { stepFrame<1> (warm, x, control); });
    EXPECT_NEAR (amplitudeAt (out, 10000.0, fs, 48000, 48000) / 0.01, 0.45419, 0.001);
}

TEST (WarmStage, SilentMixPassesUnchangedAndFreezesItsFilters)
{
    WarmStage warm;
    warm.prepare (fs);
    const auto input = sine (50.0, 0.5, fs, 4800);
    const auto passed = renderMono (input, [&] (float* x) { stepFrame<1> (warm, x, { 0.0001f, 0.0f, false }); });
    EXPECT_EQ (passed, input);

    // The filters never saw the sine: silence at full mix stays exact silence.
    const auto after = renderMono (std::vector<float> (100, 0.0f), [&] (float* x) { stepFrame<1> (warm, x, { 1.0f, 0.5f, true }); });
    EXPECT_EQ (after, std::vector<float> (100, 0.0f));
}

TEST (WarmStage, ResetClearsEveryChannel)
{
    WarmStage warm;
    warm.prepare (fs);
    const StageControl control { 1.0f, 0.5f, true };
    for (float v : sine (50.0, 0.5, fs, 4800))
    {
        float frame[2] { v, -v };
        stepFrame<2> (warm, frame, control);
    }
    warm.reset();
    float frame[2] { 0.0f, 0.0f };
    stepFrame<2> (warm, frame, control);
    EXPECT_EQ (frame[0], 0.0f);
    EXPECT_EQ (frame[1], 0.0f);
}
