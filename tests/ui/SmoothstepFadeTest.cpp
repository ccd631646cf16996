/*
 * Runs a fade with times passed in by hand, so no test waits or reads a clock. startTo() sets the
 * target and reports whether the owner must register, advance() moves the value along the curve,
 * and isRunning() turns false once 250 ms have passed.
 */
#include "ui/SmoothstepFade.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 fadeStart = 5000;

TEST (SmoothstepFade, FollowsTheSmoothstepCurveOver250Ms)
{
    SmoothstepFade fade;
    EXPECT_TRUE (fade.startTo (1.0f, fadeStart)) << "a new fade asks its owner to register";

    fade.advance (fadeStart + 100);
    EXPECT_FLOAT_EQ (fade.getValue(), 0.352f); // t = 0.4: 0.16 x 2.2
    EXPECT_TRUE (fade.isRunning());

    fade.advance (fadeStart + 249);
    EXPECT_TRUE (fade.isRunning());
    fade.advance (fadeStart + 250);
    EXPECT_FALSE (fade.isRunning());
    EXPECT_EQ (fade.getValue(), 1.0f);
}

TEST (SmoothstepFade, RestartContinuesFromTheValueReachedForAFull250Ms)
{
    SmoothstepFade fade;
    fade.startTo (1.0f, fadeStart);
    fade.advance (fadeStart + 100);

    // The restart comes at the very time of the last advance, so the value must still be the 0.352
    // reached.
    EXPECT_FALSE (fade.startTo (0.0f, fadeStart + 100)) << "a running fade needs no second registration";
    fade.advance (fadeStart + 100);
    EXPECT_FLOAT_EQ (fade.getValue(), 0.352f) << "no jump at the restart";

    fade.advance (fadeStart + 100 + 125);
    // Half of the way from 0.352 down to 0 is left: 0.352 x 0.5 = 0.176.
    EXPECT_FLOAT_EQ (fade.getValue(), 0.176f); // halfway: s = 0.5

    fade.advance (fadeStart + 100 + 249);
    EXPECT_TRUE (fade.isRunning());
    EXPECT_GT (fade.getValue(), 0.0f);

    fade.advance (fadeStart + 100 + 250);
    EXPECT_FALSE (fade.isRunning());
    EXPECT_EQ (fade.getValue(), 0.0f);
}

TEST (SmoothstepFade, ClampsTargetsAndSurvivesTheCounterWrap)
{
    SmoothstepFade fade;
    const juce::uint32 beforeWrap = 0xffffff00u;
    // The target is clamped before the curve applies: 100 ms later the value is 0.352, not seven
    // times that.
    fade.startTo (7.0f, beforeWrap);
    EXPECT_EQ (fade.getTarget(), 1.0f);

    fade.advance (beforeWrap + 100u); // wraps past 2^32
    EXPECT_FLOAT_EQ (fade.getValue(), 0.352f);

    fade.startTo (-3.0f, beforeWrap + 100u);
    EXPECT_EQ (fade.getTarget(), 0.0f);
}

TEST (SmoothstepFade, DoesNothingWhenNotRunning)
{
    SmoothstepFade fade (0.5f);
    // No startTo() came before, so the starting value has to stay.
    fade.advance (fadeStart);
    EXPECT_EQ (fade.getValue(), 0.5f);
    EXPECT_FALSE (fade.isRunning());
}
} // namespace
