#pragma once

#include <algorithm>
#include <cmath>

namespace Qorvane::dsp
{
// grit's soft-knee gain computer. Its threshold sits 2 dB (Modern) to 3 dB (Vintage) under
// the clamp ceiling; the reduction never exceeds the knee width.
class GritGainComputer
{
public:
    // Gain change in dB (at most 0, at least -kneeWidth) for an envelope level, mode blend m.
    static float reductionDb (float envDb, float ceilDb, float m) noexcept
    {
        const auto kneeWidth = 4.0f + 2.0f * m;
        const auto over = envDb - threshold (ceilDb, m);
        const auto ratio = 2.0f + 0.35f * m;

        float gr;
        if (over <= -kneeWidth / 2.0f)
            gr = 0.0f;
        else if (over >= kneeWidth / 2.0f)
            gr = over / ratio - over;
        else
        {
            const auto intoKnee = over + kneeWidth / 2.0f;
            gr = -(1.0f - 1.0f / ratio) * intoKnee * intoKnee / (2.0f * kneeWidth);
        }

        return std::clamp (gr, -kneeWidth, 0.0f);
    }

    // Target gain for an envelope (linear). Envelopes below the foot of the knee need no
    // logarithm: their reduction is 0 whatever the rounding at the foot.
    float targetGain (float envelope, float ceilDb, float m) noexcept
    {
        if (! (ceilDb == keyCeilDb && m == keyMode))
        {
            keyCeilDb = ceilDb;
            keyMode = m;
            const auto footDb = threshold (ceilDb, m) - (4.0f + 2.0f * m) / 2.0f;
            kneeFoot = footDb > -100.0f ? std::pow (10.0f, footDb / 20.0f) : 0.0f;
        }

        if (envelope < kneeFoot)
            return 1.0f;

        const auto gr = reductionDb (std::max (decibels (std::max (envelope, 1e-12f)), -100.0f), ceilDb, m);
        return gr < 0.0f ? std::pow (10.0f, gr / 20.0f) : 1.0f;
    }

    // 20 log10 x, evaluated in double precision and rounded once: within one unit in the last
    // place, where the float formula rounds twice, and several times cheaper than log10f.
    static float decibels (float x) noexcept
    {
        return static_cast<float> (8.6858896380650365 * std::log (static_cast<double> (x)));
    }

private:
    static float threshold (float ceilDb, float m) noexcept { return ceilDb - (2.0f + m); }

    float keyCeilDb = std::nanf (""), keyMode = std::nanf ("");
    float kneeFoot = 0.0f;
};
} // namespace Qorvane::dsp
