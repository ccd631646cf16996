#include "StageSignals.h"
#include "dsp/TubeStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;
using kavro::test::stepFrame;

namespace
{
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
    EXPECT_EQ (tube (0.12f, 1.0f, 0.0f), 0.12f);
    EXPECT_NE (tube (0.12f, 1.0f, 1.0f), 0.12f) << "inside the Vintage window";
}

TEST (TubeStage, MixScalesTheCurveAmount)
{
    // The mix sits inside the weights: at mix 0.5 the change is half the full-mix change.
    for (float mode : { 0.0f, 1.0f })
        EXPECT_NEAR (tube (0.9f, 0.5f, mode) - 0.9f, (tube (0.9f, 1.0f, mode) - 0.9f) / 2.0f, 0.000002f);
    EXPECT_EQ (tube (0.9f, 0.0001f, 1.0f), 0.9f);
}

TEST (TubeStage, ModernAloneWhileVintageIsInactive)
{
    TubeStage stage;
    stage.prepare();
    float x = 0.9f;
    stepFrame<1> (stage, &x, { 1.0f, 0.00001f, false });
    EXPECT_EQ (x, tube (0.9f, 1.0f, 0.0f));
}
