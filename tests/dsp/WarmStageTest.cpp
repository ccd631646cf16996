#include "StageSignals.h"
#include "dsp/WarmStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
constexpr double fs = 48000.0;

double warmGainDb (double frequency, float mode)
{
    return settledGainDb<WarmStage> (frequency, 0.01, StageControl { 1.0f, mode, mode > 0.0f });
}
} // namespace

// Figures: |H(e^jw)| of the designs, evaluated in double precision. Modern is the 22.5 Hz
// high-pass alone (damping 0.5, its tan pre-warp puts the resonance near 45 Hz); Vintage is
// the 130 Hz shelf (A = 1.4125375), the 1 kHz peak (A = 1.0901845, Q = 0.3) and the 4 kHz
// low-pass (corner near 8 kHz) in series.
TEST (WarmStage, ResponseOfBothVariants)
{
    struct Row { double frequency; float mode; double expectedDb; };
    const Row rows[] {
        { 50.0, 0.0f, 6.2233 },   { 1000.0, 0.0f, 0.0154 },  { 10000.0, 0.0f, 0.0001 },
        { 50.0, 1.0f, 6.3979 },   { 1000.0, 1.0f, 1.4486 },  { 10000.0, 1.0f, -6.0361 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (warmGainDb (r.frequency, r.mode), r.expectedDb, 0.02) << r.frequency << " Hz, mode " << r.mode;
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
