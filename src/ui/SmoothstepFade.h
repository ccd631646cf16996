#pragma once

#include <juce_core/juce_core.h>

// The shared 250 ms hover and colour fade: from the value reached towards a target, shaped by
// the smoothstep curve. The owner registers with QorUiTicker while the fade runs and calls
// advance() on each tick. A colour fade runs this from 0 to 1 and blends by the value.
class SmoothstepFade
{
public:
    static constexpr juce::uint32 durationMs = 250;

    explicit SmoothstepFade (float initialValue = 0.0f) noexcept : value (initialValue) {}

    // Starts a fade from the present value to the target (clamped to 0..1). Returns true when
    // no fade was running before, that is when the owner has to register with the ticker.
    bool startTo (float target, juce::uint32 nowMs) noexcept;

    // Moves the value to where the fade is at nowMs; at the end the fade stops running.
    void advance (juce::uint32 nowMs) noexcept;

    float getValue() const noexcept { return value; }
    float getTarget() const noexcept { return to; }
    bool isRunning() const noexcept { return running; }

    static float shape (float t) noexcept { return t * t * (3.0f - 2.0f * t); }

private:
    float value = 0.0f, from = 0.0f, to = 0.0f;
    juce::uint32 startMs = 0;
    bool running = false;
};
