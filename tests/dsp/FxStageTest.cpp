#include "StageSignals.h"
#include "dsp/FxStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
constexpr double fs = 48000.0;
}

// Figures: |H(e^jw)| of the two band-passes, evaluated in double precision. The tan pre-warp
// puts the corners an octave above the names: Modern about 350 Hz to 3 kHz, Vintage about
// 500 Hz to 2.2 kHz. A quiet signal leaves the Vintage saturation linear.
TEST (FxStage, BandOfBothVariants)
{
    struct Row { double frequency; float mode; double expectedDb; };
    const Row rows[] {
        { 50.0, 0.0f, -33.809 },  { 700.0, 0.0f, -0.276 }, { 10000.0, 0.0f, -23.472 },
        { 50.0, 1.0f, -40.007 },  { 700.0, 1.0f, -1.048 }, { 10000.0, 1.0f, -28.951 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (settledGainDb<FxStage> (r.frequency, 0.001, StageControl { 1.0f, r.mode, r.mode > 0.0f }), r.expectedDb, 0.05)
            << r.frequency << " Hz, mode " << r.mode;
}

TEST (FxStage, VintageSaturatesALoudBand)
{
    // A 0.9 sine at 700 Hz leaves the Vintage band at 0.9 x 0.88633 = 0.79770; the curve
    // B + (padeTanh(1.8, B) - B) x 0.35 bends that peak to 0.69662.
    FxStage fx;
    fx.prepare (fs);
    const auto out = renderMono (sine (700.0, 0.9, fs, 48000), [&] (float* x) { stepFrame<1> (fx, x, { 1.0f, 1.0f, true }); });
    float peak = 0.0f;
    for (size_t n = 24000; n < out.size(); ++n)
        peak = std::max (peak, std::abs (out[n]));
    EXPECT_NEAR (peak, 0.69662f, 0.001f);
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
