/*
 * Computes the value from the time elapsed since the fade began, not by adding a step per tick, so
 * late or uneven ticks don't change its course.
 */
#include "ui/SmoothstepFade.h"

#include "ui/AnimationClock.h"

bool SmoothstepFade::startTo (float target, juce::uint32 nowMs) noexcept
{
    from = value;
    to = juce::jlimit (0.0f, 1.0f, target);
    startMs = nowMs;

    const auto wasRunning = running;
    running = true;
    return ! wasRunning;
}

void SmoothstepFade::advance (juce::uint32 nowMs) noexcept
{
    if (! running)
        return;

    const auto elapsed = (float) AnimationClock::elapsedSince (startMs, nowMs);
    const auto t = juce::jmin (1.0f, elapsed / (float) durationMs);
    // At 125 of 250 ms, t and shape (t) are both 0.5: halfway between the ends.
    value = from + (to - from) * shape (t);

    if (t >= 1.0f)
        running = false;
}
