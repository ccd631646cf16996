#include "StageChunks.h"
#include "dsp/GritStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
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

namespace
{
// grit's static curve in double precision: the Vintage lift, then the biased saturation. Below
// the knee the gain stays 1, and below 0.56 of the ceiling the second saturation adds nothing.
double staticCurve (double x, double m)
{
    const auto padeCore = [] (double w) { w = std::clamp (w, -3.0, 3.0); return w * (27.0 + w * w) / (27.0 + 9.0 * w * w); };
    if (m > 0.001)
    {
        const auto r = std::abs (x / (double) ceilA);
        const auto t = std::clamp ((r - 0.55) / 0.43, 0.0, 1.0);
        x *= 1.0 + 0.15 * m * (1.0 - t * t * (3.0 - 2.0 * t)) * (1.0 - r * r);
    }
    const auto d = 1.45 + 0.45 * m, b = 0.045 + 0.04 * m;
    const auto y = (padeCore (d * (x + b)) - padeCore (d * b)) / std::max (d, 0.25);
    return x + (y - x) * (0.55 + 0.17 * m);
}
} // namespace

// On a -6 dBFS sine the envelope stays under the knee, so the gain stays 1 and the stage is its
// static curve; its fundamental and harmonics (relative to the fundamental) come from a DFT of
// that curve over whole periods of a 1 kHz sine.
TEST (GritStage, HarmonicsOfAMinus6dBSine)
{
    const auto input = sine (1000.0, 0.5, fs, 48000);
    for (float mode : { 0.0f, 1.0f })
    {
        std::vector<float> expected (input.size());
        for (size_t n = 0; n < input.size(); ++n)
            expected[n] = (float) staticCurve (input[n], mode);
        const auto run = runGrit (input, mode);
        EXPECT_EQ (run.lowestGain, 1.0f) << "mode " << mode;

        const auto harmonic = [] (const std::vector<float>& s, int k) { return amplitudeAt (s, 1000.0 * k, fs, 43200, 4800); };
        const auto h1 = harmonic (run.out, 1), expectedH1 = harmonic (expected, 1);
        EXPECT_NEAR (h1, expectedH1, 0.0001) << "mode " << mode;
        for (auto [k, tolerance] : { std::pair (2, 0.05), std::pair (3, 0.05), std::pair (4, 0.3) })
            EXPECT_NEAR (toDb (harmonic (run.out, k) / h1), toDb (harmonic (expected, k) / expectedH1), tolerance)
                << "harmonic " << k << ", mode " << mode;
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

namespace
{
// The stage one frame at a time, as its formulas read.
struct GritReference
{
    // Per chunk: the time constants from the mode ramp's ends.
    void startChunk (const float* modeMix, int n)
    {
        const auto mAvg = n >= 2 ? (modeMix[0] + modeMix[n - 1]) / 2.0f : modeMix[0];
        attack = std::exp (-1.0f / ((2.0f + 2.0f * mAvg) * 0.001f * (float) fs));
        release = std::exp (-1.0f / ((120.0f + 120.0f * mAvg) * 0.001f * (float) fs));
    }

    void step (float* frame, int numChannels, const StageControl& c, float ceiling)
    {
        if (c.mix <= stageSilentMix)
            return;
        const auto m = c.mode;
        const auto drive = 1.45f + 0.45f * m, bias = 0.045f + 0.04f * m;
        float g1[2] {};
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto x1 = frame[ch];
            if (m > 0.001f)
            {
                const auto r = std::abs (x1 / std::max (ceiling, 0.000001f));
                const auto s = smoothStep01 ((r - 0.55f) / 0.43f);
                x1 = x1 * (1.0f + 0.15f * m * (1.0f - s) * (1.0f - r * r));
            }
            const auto y = (padeCore (drive * (x1 + bias)) - padeCore (drive * bias)) / std::max (drive, 0.25f);
            g1[ch] = x1 + (y - x1) * (0.55f + 0.17f * m);
        }
        const auto left = std::abs (g1[0]), right = std::abs (g1[numChannels - 1]);
        const auto level = numChannels == 1 ? std::max (left, 1e-12f)
                                            : std::max (0.85f * std::max (left, right) + 0.15f * std::abs ((g1[0] + g1[1]) / 2.0f), 1e-12f);

        const auto follow = [this] (float& state, float target) {
            const auto k = state < target ? attack : release;
            state = k * state + (1.0f - k) * target;
        };
        follow (env, level);
        const auto envDb = std::max (preciseDecibels (std::max (env, 1e-12f)), -100.0f);
        const auto gr = GritGainComputer::reductionDb (envDb, GritStage::ceilingDb (ceiling), m);
        const auto target = gr < 0.0f ? preciseGain (gr) : 1.0f;
        const auto k = target < gain ? attack : release;
        gain = k * gain + (1.0f - k) * target;

        const auto q = gain < 0.000001f ? -0.999999f : std::min (gain, 1.0f) - 1.0f;
        const auto gd = std::clamp (1.0f + q * (0.65f + 0.15f * m), 0.000001f, 1.0f);
        lowest = std::min (lowest, std::clamp (1.0f + (gd - 1.0f) * c.mix, 0.000001f, 1.0f));

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto v = g1[ch] * gd;
            const auto lo = 0.56234133f * ceiling;
            const auto s = smoothStep01 ((std::abs (v) - lo) / std::max (1.1220185f * ceiling - lo, 1e-9f));
            const auto vSat = s > 0.0f ? v + (padeTanh (1.65f + 0.5f * m, v) - v) * ((0.48f + 0.17f * m) * s) : v;
            frame[ch] = frame[ch] + (vSat - frame[ch]) * c.mix;
        }
    }

    float attack = 0.0f, release = 0.0f, env = 0.0f, gain = 1.0f, lowest = 1.0f;
};
} // namespace

// Loud and quiet stretches drive the compressor over and under its knee while the ceiling holds,
// falls and holds again.
TEST (GritStage, MatchesTheFrameByFrameFormBitForBit)
{
    forEveryChunkingModeAndMix ([] (int channels, int chunkLength, const std::vector<float>& mode, const std::vector<float>& mix) {
        std::vector<float> ceiling (curveFrames), input[2] { uniformNoise (1.4f, 5), uniformNoise (0.3f, 6) };
        for (int n = 0; n < curveFrames; ++n)
        {
            const auto i = (size_t) n;
            ceiling[i] = n < 1000 ? ceilA : (n < 2000 ? ceilA - (ceilA - 0.5f) * (float) (n - 1000) / 1000.0f : 0.5f);
            if ((n / 400) % 3 == 2)
                input[0][i] *= 0.05f;
        }

        GritStage grit;
        grit.prepare (fs);
        GritReference reference;
        GritStage::Ceiling chunkCeiling;
        int chunkStart = 0;
        const auto startChunk = [&] (int start, int n) {
            grit.beginChunk (mode.data() + start, n);
            reference.startChunk (mode.data() + start, n);
            const auto* first = ceiling.data() + start;
            const auto held = std::all_of (first, first + n, [first] (float c) { return c == *first; });
            chunkCeiling = held ? GritStage::Ceiling { *first, GritStage::ceilingDb (*first) } : GritStage::Ceiling { first, 0.0f };
            chunkStart = start;
        };
        const auto step = [&] (float* frame, int i, const StageControl& c) { reference.step (frame, channels, c, ceiling[(size_t) i]); };
        if (channels == 1)
            expectChunksMatchFrames<1> (input, mix, mode, chunkLength, startChunk,
                                        [&] (float* const* slice, int start, int n, const StageRamps& ramps) { grit.process<1> (slice, n, ramps, chunkCeiling.from (start - chunkStart)); }, step);
        else
            expectChunksMatchFrames<2> (input, mix, mode, chunkLength, startChunk,
                                        [&] (float* const* slice, int start, int n, const StageRamps& ramps) { grit.process<2> (slice, n, ramps, chunkCeiling.from (start - chunkStart)); }, step);
        ASSERT_EQ (grit.getLowestGain(), reference.lowest);
    });
}
