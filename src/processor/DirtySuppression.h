#pragma once

#include <juce_core/juce_core.h>

// Windows on juce::Time::getMillisecondCounter(), which wraps after about 49.7 days: times are
// compared by their signed difference, and a window never lasts longer than longestWindowMs, so
// an end time far in the future is a stale one from before a wrap.
namespace DirtySuppression
{
inline constexpr juce::uint32 longestWindowMs = 1000;

// After a host-state restore, a preset load or a slot's stored state applied, the changes that
// follow do not mark the slot modified for this long.
inline constexpr juce::uint32 stateAppliedWindowMs = 250;

constexpr juce::int32 millisecondsBetween (juce::uint32 from, juce::uint32 to) noexcept
{
    return static_cast<juce::int32> (to - from);
}

constexpr bool isActive (juce::uint32 windowEndMs, juce::uint32 nowMs) noexcept
{
    const auto remaining = millisecondsBetween (nowMs, windowEndMs);
    return remaining > 0 && remaining <= static_cast<juce::int32> (longestWindowMs);
}

// Whether a window ending at newEndMs lengthens the one ending at currentEndMs.
constexpr bool lengthens (juce::uint32 currentEndMs, juce::uint32 newEndMs, juce::uint32 nowMs) noexcept
{
    return ! isActive (currentEndMs, nowMs) || millisecondsBetween (currentEndMs, newEndMs) > 0;
}
} // namespace DirtySuppression
