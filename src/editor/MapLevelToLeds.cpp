/*
 * Eases a column of LED brightnesses towards a level. ledTarget picks full, partial or dark for an
 * LED from its threshold and the one before it, and mapLevelToLeds moves the stored brightness
 * part of the way there. The caller keeps the brightnesses between calls, so a change spreads over
 * several ticks.
 */
#include "editor/MapLevelToLeds.h"

#include <algorithm>
#include <cmath>

namespace
{
// Brightness of the LED above the last lit one: between 0.1 and 0.92, never fully lit.
float partialBrightness (float x) noexcept
{
    x = std::clamp (x, 0.0f, 1.0f);
    // Smoothstep: x = 0.5 gives s = 0.5 and a brightness of about 0.47.
    const auto s = x * x * (3.0f - 2.0f * x);
    if (s < 0.08f)
        return 0.0f;
    return std::clamp ((s - 0.08f) / 0.92f * 0.82f + 0.1f, 0.0f, 0.92f);
}

float ledTarget (const LedThresholds& t, float v, int i, bool downward) noexcept
{
    if (downward ? v <= t[(size_t) i] : v >= t[(size_t) i])
        return 1.0f;

    // No earlier threshold exists to measure a partial glow from.
    if (i == 0)
        return 0.0f;

    const auto previous = t[(size_t) i - 1], threshold = t[(size_t) i];

    if (! downward && v > previous)
        return partialBrightness ((v - previous) / std::max (threshold - previous, 0.001f));
    if (downward && v < previous)
        return partialBrightness ((previous - v) / std::max (previous - threshold, 0.001f));
    return 0.0f;
}
} // namespace

bool mapLevelToLeds (const LedThresholds& thresholds, float value, LedLevels& levels, bool downward) noexcept
{
    bool changed = false;

    for (int i = 0; i < numMeterLeds; ++i)
    {
        const auto target = ledTarget (thresholds, value, i, downward);
        const auto old = levels[(size_t) i];
        // Rises cover 45% of the gap a call, falls 15%: 0 towards 1 gives 0.45, then 0.6975; 1
        // towards 0 gives 0.85, then 0.7225.
        auto next = old + (target - old) * (target > old ? 0.45f : 0.15f);
        if (std::abs (target - next) < 0.002f)
            next = target;
        next = std::clamp (next, 0.0f, 1.0f);

        changed = changed || std::abs (next - old) > 0.003f;
        levels[(size_t) i] = next;
    }

    return changed;
}
