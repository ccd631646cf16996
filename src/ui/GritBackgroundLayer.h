#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's background picture, with a second picture over it whose opacity fades linearly
// to a target. Opaque; lets every click through.
class GritBackgroundLayer : public juce::Component,
                            public juce::Timer
{
public:
    GritBackgroundLayer();
    ~GritBackgroundLayer() override;

    juce::Image baseImage, overlayImage;
    float overlayOpacity = 0.0f;
    float fadeFrom = 0.0f, fadeTo = 0.0f;
    juce::uint32 fadeStartMs = 0;
    int fadeDurationMs = 250;

    static constexpr int timerIntervalMs = 16;

    // Fades the overlay from its present opacity to the target, restarting a running fade.
    void fadeOverlayTo (float target);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void drawStretched (juce::Graphics& g, const juce::Image& image) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GritBackgroundLayer)
};
