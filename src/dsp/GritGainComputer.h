#pragma once

#include "PreciseMath.h"
#include "ValueCache.h"

#include <utility>

namespace Qorvane::dsp
{
// grit's soft-knee gain computer. Its threshold sits 2 dB (Modern) to 3 dB (Vintage) under
// the clamp ceiling; the reduction never exceeds the knee width.
class GritGainComputer
{
public:
    // Gain change in dB (at most 0, at least -kneeWidth) for an envelope level, mode blend m.
    // T is a float or, lane by lane with the same arithmetic, a Float4.
    template <typename T>
    static T reductionDb (T envDb, T ceilDb, T m) noexcept
    {
        using Lanes::constant;
        const auto one = constant<T> (1.0f), two = constant<T> (2.0f);
        const auto kneeWidth = constant<T> (4.0f) + two * m;
        const auto over = envDb - threshold (ceilDb, m);
        const auto ratio = two + constant<T> (0.35f) * m;
        const auto intoKnee = over + kneeWidth / two;
        const auto inKnee = -(one - one / ratio) * intoKnee * intoKnee / (two * kneeWidth);
        const auto gr = Lanes::select (over <= -kneeWidth / two, T {},
                                       Lanes::select (over >= kneeWidth / two, over / ratio - over, inKnee));
        return Lanes::clamp (gr, -kneeWidth, T {});
    }

    // Target gains (linear) of four envelopes, each with its own ceiling (dB) and mode.
    static Float4 targetGains (Float4 envelope, Float4 ceilDb, Float4 m) noexcept
    {
        const auto envDb = Lanes::max (preciseDecibels (Lanes::max (envelope, Lanes::splat (1e-12f))), Lanes::splat (-100.0f));
        const auto gr = reductionDb (envDb, ceilDb, m);
        return Lanes::select (gr < Float4 {}, preciseGain (gr), Lanes::splat (1.0f));
    }

    // Whether four envelopes all sit below the foot of the knee for one ceiling and mode: their
    // target is 1 whatever the rounding at the foot, and needs no logarithm.
    bool allBelowKnee (Float4 envelope, float ceilDb, float m) noexcept
    {
        const auto kneeFoot = kneeFootCache.get ({ ceilDb, m }, [] (const std::pair<float, float>& key)
        {
            const auto [keyCeilDb, keyMode] = key;
            const auto footDb = threshold (keyCeilDb, keyMode) - (4.0f + 2.0f * keyMode) / 2.0f;
            return footDb > -100.0f ? std::pow (10.0f, footDb / 20.0f) : 0.0f;
        });
        return ! Lanes::any (~(envelope < kneeFoot));
    }

private:
    template <typename T>
    static T threshold (T ceilDb, T m) noexcept { return ceilDb - (Lanes::constant<T> (2.0f) + m); }

    ValueCache<std::pair<float, float>> kneeFootCache;
};
} // namespace Qorvane::dsp
