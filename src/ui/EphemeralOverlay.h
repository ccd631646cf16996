#pragma once

#include "ui/RoundedCorners.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A translucent layer that fades in and out on its own timer and lets every click through:
// the white flashes over buttons and the dark veil while bypass is on. The owner sets the
// fields and starts a fade; each tick advances it by 1/60 s.
class EphemeralOverlay : public juce::Component,
                         public juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    int holdMode = 0;           // 0: flash and fade out by itself; otherwise stay at the peak
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    bool fadingOut = false;
    int repeatsLeft = 0;        // flashes still to run, this one included
    RoundedCorners corners;
    bool panelStyle = false;
    juce::Colour fillColour { 0x33ffffffu };

    static constexpr int timerIntervalMs = 16;

    // Fades in from transparent with the present fields: shows the overlay, brings it to the
    // front without taking focus and starts the timer.
    void startFadeIn();
    // Fades out from the present alpha, then hides.
    void startFadeOut();
    // A flash: in to the peak and out again, as many times as pulses, then hidden.
    void startFlash (int inMs, int outMs, float peak, int pulses);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void fadeInStep();
    void fadeOutStep();
    void setFadeAlpha (float alpha);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
