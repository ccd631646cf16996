/*
 * Checks the tube stage at two levels: single samples against figures for its curve, its level
 * windows and its mix, and whole chunks against a plain rendering of the same formulas. The
 * single-sample tests run each sample through a newly prepared stage, so no result can depend on
 * an earlier one. The chunk test gives the same noise, mix and mode to the stage and to the
 * reference and compares the two outputs.
 */
#include "StageChunks.h"
#include "dsp/TubeStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;
using namespace kavro::test;

namespace
{
// x is a copy that serves as a one-channel frame: the stage overwrites it in place and the result
// is returned. Vintage counts as active for any mode above 0, so mode 0 runs Modern alone.
float tube (float x, float mix, float mode)
{
    TubeStage stage;
    stage.prepare();
    stepFrame<1> (stage, &x, { mix, mode, mode > 0.0f });
    return x;
}
} // namespace

// Figures: Modern x + (tanh(0.6 x) / 0.6 x 1.0351422 - x) x 0.8 w1, Vintage
// x + (padeTanh(1.3485, x) x 1.0351422 - x) w2, with w1 the smoothstep weight over -18..-6 dBFS
// (0.99997 at 0.5) and w2 over -21..-9 dBFS (1 at 0.5); evaluated in double precision.
TEST (TubeStage, StaticCurveOfBothVariants)
{
    struct Row { float x, mode, expected; };
    // Modern at 0.9, for example: tanh(0.54) / 0.6 x 1.0351422 is 0.850521, and 0.8 of the
    // difference of -0.049479 gives 0.860417. The negative rows demand the same curve with its
    // sign turned, which needs weights taken from |x|.
    const Row rows[] {
        { 0.5f, 0.0f, 0.502067f },  { 0.9f, 0.0f, 0.860417f },
        { 0.5f, 1.0f, 0.457029f },  { 0.9f, 1.0f, 0.658929f },
        { -0.5f, 0.0f, -0.502067f }, { -0.9f, 1.0f, -0.658929f },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (tube (r.x, 1.0f, r.mode), r.expected, 0.000002f) << r.x << ", mode " << r.mode;
}

TEST (TubeStage, BelowItsWindowNothingChanges)
{
    // -18 dBFS is 0.125893, -21 dBFS 0.089125.
    for (float x : { 0.0f, 0.0001f, 0.05f, 0.0891f, -0.0891f })
    {
        EXPECT_EQ (tube (x, 1.0f, 0.0f), x);
        EXPECT_EQ (tube (x, 1.0f, 1.0f), x);
    }
    // 0.12 lies between the two lower edges, so one level shows that the variants have windows of
    // their own.
    EXPECT_EQ (tube (0.12f, 1.0f, 0.0f), 0.12f);
    EXPECT_NE (tube (0.12f, 1.0f, 1.0f), 0.12f) << "inside the Vintage window";
}

TEST (TubeStage, MixScalesTheCurveAmount)
{
    // The mix sits inside the weights: at mix 0.5 the change is half the full-mix change.
    for (float mode : { 0.0f, 1.0f })
        EXPECT_NEAR (tube (0.9f, 0.5f, mode) - 0.9f, (tube (0.9f, 1.0f, mode) - 0.9f) / 2.0f, 0.000002f);
    // A mix of 0.0001 still counts as silent. Were it applied, the Vintage change of -0.241 would
    // move the sample by about 0.000024, which an exact comparison shows.
    EXPECT_EQ (tube (0.9f, 0.0001f, 1.0f), 0.9f);
}

TEST (TubeStage, ModernAloneWhileVintageIsInactive)
{
    TubeStage stage;
    stage.prepare();
    float x = 0.9f;
    // The flag decides here, not the mode: a mode slightly above 0 must add nothing while the flag
    // is false.
    stepFrame<1> (stage, &x, { 1.0f, 0.00001f, false });
    EXPECT_EQ (x, tube (0.9f, 1.0f, 0.0f));
}

namespace
{
// The stage one sample at a time, as its formulas read.
struct TubeReference
{
    struct Window
    {
        float lo, hi, invWidth;

        Window (float thresholdDb, float kneeDb)
        {
            // The knee is a ratio, so dividing and multiplying by it moves the edges by the same
            // number of dB: -12 with a knee of 6 gives 0.125893 to 0.501187.
            const auto centre = std::pow (10.0f, 0.05f * thresholdDb), knee = std::pow (10.0f, 0.05f * kneeDb);
            lo = centre / knee;
            hi = centre * knee;
            // The floor keeps the division finite when a knee of 0 dB makes both edges equal.
            invWidth = 1.0f / std::max (hi - lo, 1e-20f);
        }

        float weight (float a) const { return a >= hi ? 1.0f : (a <= lo ? 0.0f : smoothStep01 ((a - lo) * invWidth)); }
    };

    float operator() (float x, const StageControl& c) const
    {
        if (c.mix <= stageSilentMix)
            return x;
        const auto a = std::abs (x);
        const auto k1 = c.mix * 0.8f * modern.weight (a);
        const auto yM = k1 > stageSilentMix ? x + (preciseTanh (drive * x) / drive * makeup - x) * k1 : x;
        if (! c.vintageActive)
            return yM;
        const auto k2 = c.mix * vintage.weight (a);
        const auto yV = k2 > stageSilentMix ? x + (padeTanh (vintageDrive, x) * makeup - x) * k2 : x;
        // Full Vintage returns yV itself, since yM + (yV - yM) can round to a different last bit.
        return c.mode >= 1.0f ? yV : yM + (yV - yM) * c.mode;
    }

    const float drive = 0.6f, vintageDrive = std::max (0.6f * 1.45f * 1.55f, 0.000001f), makeup = 1.0351422f;
    const Window modern { -12.0f, 6.0f }, vintage { -15.0f, 6.0f };
};
} // namespace

TEST (TubeStage, MatchesTheFrameByFrameFormBitForBit)
{
    forEveryChunkingModeAndMix ([] (int channels, int chunkLength, const std::vector<float>& mode, const std::vector<float>& mix) {
        TubeStage stage;
        stage.prepare();
        // The reference keeps nothing between samples, so one object serves both channels.
        const TubeReference reference;
        // Levels across both windows, from silence to full scale.
        std::vector<float> input[2] { uniformNoise (1.0f, 3), uniformNoise (0.2f, 4) };
        const auto noChunkSetUp = [] (int, int) {};
        const auto step = [&] (float* frame, int, const StageControl& c) {
            for (int ch = 0; ch < channels; ++ch)
                frame[ch] = reference (frame[ch], c);
        };
        // The channel count is a template argument of process, so the run-time count has to choose
        // between two instantiations.
        if (channels == 1)
            expectChunksMatchFrames<1> (input, mix, mode, chunkLength, noChunkSetUp,
                                        [&] (float* const* slice, int, int n, const StageRamps& ramps) { stage.process<1> (slice, n, ramps); }, step);
        else
            expectChunksMatchFrames<2> (input, mix, mode, chunkLength, noChunkSetUp,
                                        [&] (float* const* slice, int, int n, const StageRamps& ramps) { stage.process<2> (slice, n, ramps); }, step);
    });
}
