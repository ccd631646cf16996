#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The millisecond counter that every UI animation reads. It is juce::Time's counter unless a
// test puts its own clock in place, so fades can be stepped without waiting.
namespace AnimationClock
{
using Source = std::function<juce::uint32()>;

juce::uint32 now();

// Elapsed milliseconds between two readings, correct across the counter's wrap at 2^32.
inline juce::uint32 elapsedSince (juce::uint32 startMs, juce::uint32 nowMs) noexcept
{
    return nowMs - startMs;
}

// Replaces the clock for its lifetime (message thread only).
class ScopedOverride
{
public:
    explicit ScopedOverride (Source source);
    ~ScopedOverride();

    ScopedOverride (const ScopedOverride&) = delete;
    ScopedOverride& operator= (const ScopedOverride&) = delete;

private:
    Source previous;
};
} // namespace AnimationClock
