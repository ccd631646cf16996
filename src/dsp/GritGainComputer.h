#pragma once

#include <algorithm>

// grit's soft-knee gain computer. Its threshold sits 2 dB (Modern) to 3 dB (Vintage) under
// the clamp ceiling; the reduction never exceeds the knee width.
namespace GritGainComputer
{
// Gain change in dB (at most 0, at least -kneeWidth) for an envelope level, mode blend m.
inline float reductionDb (float envDb, float ceilDb, float m) noexcept
{
    const auto threshold = ceilDb - (2.0f + m);
    const auto ratio = 2.0f + 0.35f * m;
    const auto kneeWidth = 4.0f + 2.0f * m;
    const auto over = envDb - threshold;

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
} // namespace GritGainComputer
