/*
 * Checks when a smoother accepts a new target, how long its ramps take and what a block of
 * rendered ramps holds. The first tests settle which targets count as equal, then show the effect:
 * a nearly equal target leaves the running ramp alone, a different one starts it again at full
 * length. The ParameterRamps tests build on this, setting targets on the public smoothers and then
 * calling render, which advances them and fills the values that are read back. Smoother state
 * carries from one render to the next, so the order of those calls matters.
 */
#include "dsp/ParameterRamps.h"
#include "dsp/Smoother.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

TEST (Smoother, ApproximatelyEqualIsRelativeToTheLargerMagnitude)
{
    const auto eps = std::numeric_limits<float>::epsilon();
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Row { float a, b; bool equal; };
    // At 1 the tolerance is about one eps, so a gap of 2 eps fails. Zero against the smallest
    // denormal needs a small absolute allowance, as a relative one rounds to nothing there. Equal
    // infinities cannot be judged by their difference, which is NaN.
    const Row rows[] {
        { 1.0f, 1.0f + eps, true },
        { 1.0f, 1.0f + 2.0f * eps, false },
        { -1.0f, -1.0f - eps, true },   // JUCE 7.0.5 scales by max (a, b) and says no here
        { -20000.0f, -20000.0f, true },
        { 0.0f, std::numeric_limits<float>::denorm_min(), true },
        { 0.0f, 1.0e-30f, false },
        { inf, inf, true },
        { inf, -inf, false },
        { nan, nan, false },
    };
    for (const auto& r : rows)
        EXPECT_EQ (approximatelyEqual (r.a, r.b), r.equal) << r.a << " vs " << r.b;
}

TEST (Smoother, NearlyEqualTargetDoesNotRestartTheRamp)
{
    LinearSmoother linear;
    linear.reset (100);
    linear.setCurrentAndTargetValue (0.3f);
    linear.setTargetValue (0.7f);
    for (int i = 0; i < 50; ++i)
        linear.getNextValue();

    // One float step away, half way through the ramp. A restart would leave 50 of 100 steps to go;
    // the exact 0.7f below also shows that the old target was kept.
    linear.setTargetValue (std::nextafter (0.7f, 1.0f));
    for (int i = 0; i < 50; ++i)
        linear.getNextValue();
    EXPECT_FALSE (linear.isSmoothing());
    EXPECT_EQ (linear.getCurrentValue(), 0.7f);

    MultiplicativeSmoother multiplicative { 100.0f };
    multiplicative.reset (10);
    multiplicative.setTargetValue (1000.0f);
    multiplicative.skip (5);
    multiplicative.setTargetValue (std::nextafter (1000.0f, 0.0f));
    multiplicative.skip (5);
    EXPECT_FALSE (multiplicative.isSmoothing());
}

TEST (Smoother, ClearlyDifferentTargetRestartsTheFullRamp)
{
    LinearSmoother s;
    s.reset (10);
    s.setTargetValue (1.0f);
    s.skip (5);
    s.setTargetValue (0.0f);
    // Nine steps would finish the five left of the old ramp, so still smoothing here proves that
    // all ten were started again.
    s.skip (9);
    EXPECT_TRUE (s.isSmoothing());
    s.skip (1);
    EXPECT_EQ (s.getCurrentValue(), 0.0f);
}

namespace
{
template <typename SmootherType>
int rampLength (SmootherType& smoother)
{
    // Both ends are nonzero so that a ramp by ratio works as well as a linear one. The smoother is
    // left resting at 2.
    smoother.setCurrentAndTargetValue (1.0f);
    smoother.setTargetValue (2.0f);
    int steps = 0;
    while (smoother.isSmoothing())
    {
        smoother.getNextValue();
        ++steps;
    }
    return steps;
}
} // namespace

TEST (ParameterRamps, RampLengthsFollowTheSampleRate)
{
    struct Row { double sampleRate; int gain, frequency, highPassOn, lowPassOn, limiter, stateFade; };
    // The counts are times multiplied by the rate, with fractions dropped: 20, 25, 40, 30, 23 and
    // 15 ms. At 44100 Hz, 25 ms is 1102.5 and gives 1102.
    const Row rows[] {
        { 44100.0, 882, 1102, 1764, 1323, 1014, 661 },
        { 48000.0, 960, 1200, 1920, 1440, 1104, 720 },
    };
    for (const auto& r : rows)
    {
        ParameterRamps ramps;
        ramps.prepare (r.sampleRate, 32768);
        EXPECT_EQ (rampLength (ramps.inGainSmoother), r.gain);
        EXPECT_EQ (rampLength (ramps.bypassMixSmoother), r.gain);
        EXPECT_EQ (rampLength (ramps.hpfFreqSmoother), r.frequency);
        EXPECT_EQ (rampLength (ramps.hpfOnSmoother), r.highPassOn);
        EXPECT_EQ (rampLength (ramps.lpfOnSmoother), r.lowPassOn);
        EXPECT_EQ (rampLength (ramps.modeSmoother), r.lowPassOn);
        EXPECT_EQ (rampLength (ramps.limiterCoefSmoother), r.limiter);
        EXPECT_EQ (rampLength (ramps.stateFadeSmoother), r.stateFade);
    }
}

TEST (ParameterRamps, RampsContinueAcrossChunksAndTrimTheMovingCeiling)
{
    ParameterRamps ramps;
    ramps.prepare (48000.0, 32768);
    ramps.ceilGainSmoother.setTargetValue (0.5f);
    ramps.render (500);
    EXPECT_TRUE (ramps.ceilMoving);
    // Index 499 holds the value after 500 of 960 steps, about 0.7396, so the first sample has
    // already moved one step.
    EXPECT_NEAR (ramps[Ramp::ceilGain][499], 1.0f - 0.5f * 500.0f / 960.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ (ramps.ceilShapeGains().at (499), ramps[Ramp::ceilGain][499] * 0.9998849f);
    EXPECT_FLOAT_EQ (ramps.ceilClampGains().at (499), ramps[Ramp::ceilGain][499] * 0.99426007f);

    ramps.render (460);
    EXPECT_EQ (ramps[Ramp::ceilGain][459], 0.5f);   // the last step lands on the target

    // The ramp ended with the previous chunk (500 + 460 = 960), so the trimmed gains are now
    // constant from the first sample to the last.
    ramps.render (16);
    EXPECT_FALSE (ramps.ceilMoving);
    EXPECT_EQ (ramps.ceilShapeGains().at (0), 0.5f * 0.9998849f);
    EXPECT_EQ (ramps.ceilClampGains().at (15), 0.5f * 0.99426007f);
}

TEST (ParameterRamps, CoefficientsAtRestReadTheirValueAtTheChunkStart)
{
    ParameterRamps ramps;
    ramps.prepare (48000.0, 32768);
    ramps.releaseCoefSmoother.setCurrentAndTargetValue (0.9f);
    ramps.render (64);
    EXPECT_FALSE (ramps.releaseCoefMoving);
    EXPECT_EQ (ramps.releaseCoefs().at (63), 0.9f);

    ramps.limiterCoefSmoother.setCurrentAndTargetValue (0.99f);
    ramps.limiterCoefSmoother.setTargetValue (0.9f);
    ramps.render (64);
    EXPECT_TRUE (ramps.limiterCoefMoving);
    // This is the value before the chunk's first step, while the rendered coefficients have
    // already begun to fall.
    EXPECT_EQ (ramps.limiterCoefAtBlockStart, 0.99f);
    EXPECT_LT (ramps.limiterCoefs().at (63), 0.99f);
}
