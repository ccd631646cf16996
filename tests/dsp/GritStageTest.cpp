#include "StageSignals.h"
#include "dsp/GritStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
constexpr double fs = 48000.0;
constexpr float ceilA = 0.9998849f; // the shaping ceiling at clampCeilDb 0

struct GritRun
{
    std::vector<float> out;
    float lowestGain;
};

GritRun runGrit (const std::vector<float>& input, float mode, float mix = 1.0f)
{
    GritStage grit;
    grit.prepare (fs);
    const float modeMix[2] { mode, mode };
    grit.beginChunk (modeMix, 2);
    const auto ceilDb = GritStage::ceilingDb (ceilA);
    const StageControl control { mix, mode, mode > 0.0f };
    auto out = renderMono (input, [&] (float* x) { stepFrame<1> (grit, x, control, GritStage::Ceiling { ceilA, ceilDb }); });
    return { out, grit.getLowestGain() };
}
} // namespace

// Figures: on a -6 dBFS sine the envelope stays about 4 dB under the knee (grit's own formulas
// run in double precision), so the gain stays 1 and the stage is its static curve: the biased
// rational saturation, plus the quiet lift in Vintage. Its harmonics, relative to the
// fundamental, from a DFT of that curve over whole periods of a 1 kHz sine.
TEST (GritStage, HarmonicsOfAMinus6dBSine)
{
    struct Row { float mode; double fundamental, h2Db, h3Db, h4Db; };
    const Row rows[] {
        { 0.0f, 0.47125, -40.60, -34.75, -63.99 },
        { 1.0f, 0.47943, -28.76, -25.72, -45.34 },
    };
    for (const auto& r : rows)
    {
        const auto run = runGrit (sine (1000.0, 0.5, fs, 48000), r.mode);
        EXPECT_EQ (run.lowestGain, 1.0f) << "mode " << r.mode;
        const auto h1 = amplitudeAt (run.out, 1000.0, fs, 43200, 4800);
        EXPECT_NEAR (h1, r.fundamental, 0.0001) << "mode " << r.mode;
        EXPECT_NEAR (toDb (amplitudeAt (run.out, 2000.0, fs, 43200, 4800) / h1), r.h2Db, 0.05) << "mode " << r.mode;
        EXPECT_NEAR (toDb (amplitudeAt (run.out, 3000.0, fs, 43200, 4800) / h1), r.h3Db, 0.05) << "mode " << r.mode;
        EXPECT_NEAR (toDb (amplitudeAt (run.out, 4000.0, fs, 43200, 4800) / h1), r.h4Db, 0.3) << "mode " << r.mode;
    }
}

TEST (GritStage, ReductionIsBoundedByTheKneeAndTheDepth)
{
    // A +24 dBFS sine drives the envelope far over the knee: gr stops at the knee width, 4 dB
    // (Modern) or 6 dB (Vintage), and the depth applies 0.65 or 0.8 of it:
    // 1 + (10^(-4/20) - 1) x 0.65 = 0.76013, 1 + (10^(-6/20) - 1) x 0.8 = 0.60095.
    struct Row { float mode; float lowest; };
    for (const auto& r : { Row { 0.0f, 0.76013f }, Row { 1.0f, 0.60095f } })
        EXPECT_NEAR (runGrit (sine (1000.0, 16.0, fs, 48000), r.mode).lowestGain, r.lowest, 0.0001f) << "mode " << r.mode;

    // At half mix the meter sees half the reduction.
    EXPECT_NEAR (runGrit (sine (1000.0, 16.0, fs, 48000), 0.0f, 0.5f).lowestGain, 1.0f - (1.0f - 0.76013f) / 2.0f, 0.0001f);
}

TEST (GritStage, GainComputerKnee)
{
    // Threshold ceilDb - 2 - m, ratio 2 + 0.35 m, knee width 4 + 2 m: with ceilDb = -0.001 the
    // threshold is -2.001 (Modern) or -3.001 (Vintage). The knee meets the straight part at
    // over = W/2 with -(1 - 1/R) W / 2.
    const auto reductionDb = GritGainComputer::reductionDb<float>;
    struct Row { float envDb, mode, expected; };
    const Row rows[] {
        { -4.001f, 0.0f, 0.0f },                        // over = -W/2
        { -2.001f, 0.0f, -(1.0f - 0.5f) * 4.0f / 8.0f }, // over = 0: -(1 - 1/R) (W/2)^2 / (2 W)
        { -0.001f, 0.0f, -1.0f },                       // over = W/2: -(1 - 1/2) x 2
        { 3.999f, 0.0f, -3.0f },                        // over = 6: 6/2 - 6
        { 40.0f, 0.0f, -4.0f },                         // limited to the knee width
        { -6.001f, 1.0f, 0.0f },
        { -0.001f, 1.0f, -(1.0f - 1.0f / 2.35f) * 3.0f },
        { 40.0f, 1.0f, -6.0f },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (reductionDb (r.envDb, -0.001f, r.mode), r.expected, 0.0001f) << r.envDb << " dB, mode " << r.mode;

    for (float mode : { 0.0f, 0.5f, 1.0f })
    {
        const auto threshold = -0.001f - (2.0f + mode), halfKnee = (4.0f + 2.0f * mode) / 2.0f;
        for (float edge : { threshold - halfKnee, threshold + halfKnee })
            EXPECT_NEAR (reductionDb (edge - 0.0001f, -0.001f, mode), reductionDb (edge + 0.0001f, -0.001f, mode), 0.0002f);
    }
}

TEST (GritStage, SilenceStaysSilentAndTheGainRecovers)
{
    GritStage grit;
    grit.prepare (fs);
    for (float mode : { 0.0f, 1.0f })
    {
        const float modeMix[2] { mode, mode };
        grit.beginChunk (modeMix, 2);
        const auto ceilDb = GritStage::ceilingDb (ceilA);
        for (float v : sine (1000.0, 4.0, fs, 4800))
            stepFrame<1> (grit, &v, { 1.0f, mode, true }, GritStage::Ceiling { ceilA, ceilDb });
        grit.resetLowestGain();
        for (int n = 0; n < 3 * 48000; ++n)
        {
            float frame[2] { 0.0f, 0.0f };
            stepFrame<2> (grit, frame, { 1.0f, mode, true }, GritStage::Ceiling { ceilA, ceilDb });
            ASSERT_EQ (frame[0], 0.0f);
            ASSERT_EQ (frame[1], 0.0f);
        }
        // After 3 s, many release times (120 or 240 ms), the applied gain is back near 1.
        float probe[2] { 0.01f, 0.01f };
        grit.resetLowestGain();
        stepFrame<2> (grit, probe, { 1.0f, mode, true }, GritStage::Ceiling { ceilA, ceilDb });
        EXPECT_GT (grit.getLowestGain(), 0.999f) << "mode " << mode;
    }
}

TEST (GritStage, OneGainForBothChannels)
{
    // A loud left and a silent right: the detector reads 0.85 max + 0.15 |mid|, and the right
    // channel's output (silence in, silence out at gain gd) stays 0 while the left is reduced.
    GritStage grit;
    grit.prepare (fs);
    const float modeMix[2] { 0.0f, 0.0f };
    grit.beginChunk (modeMix, 2);
    const auto ceilDb = GritStage::ceilingDb (ceilA);
    for (float v : sine (1000.0, 4.0, fs, 9600))
    {
        float frame[2] { v, 0.0f };
        stepFrame<2> (grit, frame, { 1.0f, 0.0f, false }, GritStage::Ceiling { ceilA, ceilDb });
        ASSERT_EQ (frame[1], 0.0f);
    }
    EXPECT_LT (grit.getLowestGain(), 0.77f);

    // A quiet tone on the right now sees the same reduced gain as the left would.
    float frame[2] { 2.0f, 0.1f };
    stepFrame<2> (grit, frame, { 1.0f, 0.0f, false }, GritStage::Ceiling { ceilA, ceilDb });
    float mono = 0.1f;
    GritStage fresh;
    fresh.prepare (fs);
    fresh.beginChunk (modeMix, 2);
    stepFrame<1> (fresh, &mono, { 1.0f, 0.0f, false }, GritStage::Ceiling { ceilA, ceilDb });
    EXPECT_LT (frame[1], mono * 0.8f);
}

TEST (GritStage, ResetRestoresUnityGain)
{
    GritStage grit;
    grit.prepare (fs);
    const float modeMix[2] { 0.0f, 0.0f };
    grit.beginChunk (modeMix, 2);
    const auto ceilDb = GritStage::ceilingDb (ceilA);
    for (float v : sine (1000.0, 4.0, fs, 4800))
        stepFrame<1> (grit, &v, { 1.0f, 0.0f, false }, GritStage::Ceiling { ceilA, ceilDb });
    grit.reset();
    grit.resetLowestGain();
    float quiet = 0.01f;
    stepFrame<1> (grit, &quiet, { 1.0f, 0.0f, false }, GritStage::Ceiling { ceilA, ceilDb });
    EXPECT_EQ (grit.getLowestGain(), 1.0f);
}

TEST (GritStage, CeilingInDb)
{
    EXPECT_NEAR (GritStage::ceilingDb (ceilA), -0.001f, 0.00001f);
    EXPECT_EQ (GritStage::ceilingDb (0.0f), -100.0f);
    EXPECT_NEAR (GritStage::ceilingDb (0.5f), -6.0206f, 0.0001f);
}
