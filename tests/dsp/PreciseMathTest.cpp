/*
 * Checks the scalar and four-lane maths functions against the double-precision standard library,
 * and the grit gain computer against its own scalar formula. sweep feeds floats of both signs to a
 * callback, and ulpsApart measures how many representable floats lie between two results. The
 * accuracy tests keep the worst distance and allow 1, while the lane tests demand equality. The
 * gain computer test builds its expected values from preciseDecibels and preciseGain, so a fault
 * in those is best read from their own tests first.
 */
#include "dsp/GritGainComputer.h"
#include "dsp/PreciseMath.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace Qorvane::dsp;

namespace
{
// Floats of one sign are ordered like their bit patterns, so the integer difference counts the
// steps between them: 1.0f is 0x3f800000, the next float 0x3f800001, one apart. Both values must
// have the same sign.
int ulpsApart (float a, float b)
{
    int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (ia));
    std::memcpy (&ib, &b, sizeof (ib));
    return std::abs (ia - ib);
}

// Every 97th float from 1e-30 to 20, both signs.
template <typename Check>
void sweep (Check&& check)
{
    // Stepping through the bits and not the value gives every power of two the same number of
    // samples, about nine million patterns in all.
    for (auto bits = 0x0da24260u; bits < 0x41a00000u; bits += 97)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        check (x);
        check (-x);
    }
}
} // namespace

TEST (PreciseTanh, WithinOneUlpOfTheTrueValue)
{
    int worst = 0;
    sweep ([&] (float x) { worst = std::max (worst, ulpsApart (preciseTanh (x), (float) std::tanh ((double) x))); });
    EXPECT_LE (worst, 1);

    EXPECT_EQ (preciseTanh (0.0f), 0.0f);
    EXPECT_EQ (preciseTanh (20.0f), 1.0f);
    EXPECT_EQ (preciseTanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_TRUE (std::isnan (preciseTanh (std::numeric_limits<float>::quiet_NaN())));
}

TEST (PreciseTanh, VectorLanesGiveTheScalarValueBitForBit)
{
    Float4 lanes { 0.5f, -3.0f, 7.0f, 0.001f };
    int mismatches = 0;
    sweep ([&] (float x) {
        // Each new value enters lane 0 and pushes the older ones up, so it passes through all four
        // lanes with changing neighbours.
        lanes = Float4 { x, lanes[0], lanes[1], lanes[2] };
        const auto t = preciseTanh (lanes);
        for (int k = 0; k < 4; ++k)
            mismatches += t[k] != preciseTanh (lanes[k]);
    });
    EXPECT_EQ (mismatches, 0);

    const auto specials = preciseTanh (Float4 { -std::numeric_limits<float>::infinity(), -0.0f, 0.0f, 30.0f });
    EXPECT_EQ (specials[0], -1.0f);
    // -0.0f equals 0.0f in a comparison, so only the sign bit shows that the sign was kept.
    EXPECT_TRUE (std::signbit (specials[1]));
    EXPECT_EQ (specials[3], 1.0f);
}

TEST (PreciseMath, DecibelsWithinOneUlpOfTheTrueValue)
{
    int worst = 0;
    sweep ([&] (float x) {
        if (x > 0.0f)
            worst = std::max (worst, ulpsApart (preciseDecibels (x), (float) (20.0 * std::log10 ((double) x))));
    });
    EXPECT_LE (worst, 1);
}

TEST (PreciseMath, GainOfDecibelsWithinOneUlpOfTheTrueValue)
{
    int worst = 0;
    for (float db = -6.0f; db <= 0.0f; db += 0.0001f)
        worst = std::max (worst, ulpsApart (preciseGain (db), (float) std::pow (10.0, (double) db / 20.0)));
    EXPECT_LE (worst, 1);
}

TEST (GritGainComputer, TargetGainsFollowTheKneeAtEveryLevel)
{
    // Four envelopes at a time give, lane by lane, exactly the scalar formula; below the knee's
    // foot that is exactly 1, so the shortcut there changes nothing.
    for (float ceilDb : { -0.001f, -12.0f, -30.0f })
        for (float mode : { 0.0f, 0.37f, 1.0f })
        {
            GritGainComputer computer;
            for (int step = 0; step < 200000; step += 4)
            {
                Float4 envelope;
                // Runs from 0.01 to just under 10, or -40 dB to +20 dB, in steps of 0.0003 dB, on
                // both sides of every ceiling tested.
                for (int lane = 0; lane < 4; ++lane)
                    envelope[lane] = std::pow (10.0f, -2.0f + 3.0f * (float) (step + lane) / 200000.0f);
                const auto targets = GritGainComputer::targetGains (envelope, Lanes::splat (ceilDb), Lanes::splat (mode));
                // One answer for all four lanes. Only a true answer makes a promise, so the check
                // below is skipped when it is false.
                const auto belowKnee = computer.allBelowKnee (envelope, ceilDb, mode);
                for (int lane = 0; lane < 4; ++lane)
                {
                    const auto envDb = std::max (preciseDecibels (envelope[lane]), -100.0f);
                    const auto gr = GritGainComputer::reductionDb (envDb, ceilDb, mode);
                    const auto expected = gr < 0.0f ? preciseGain (gr) : 1.0f;
                    ASSERT_EQ (targets[lane], expected) << envelope[lane] << ", " << ceilDb << " dB, mode " << mode;
                    if (belowKnee)
                    {
                        ASSERT_EQ (expected, 1.0f) << envelope[lane] << ", " << ceilDb << " dB, mode " << mode;
                    }
                }
            }
        }
}
