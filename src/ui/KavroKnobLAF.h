#pragma once

#include "ui/KavroLookAndFeel.h"

// A knob drawn from one image, turned about its centre to the value's angle and fitted,
// centred, into the slider's area.
class KavroKnobLAF : public KavroLookAndFeel
{
public:
    juce::Image knobImage;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Draws the image turned and fitted as above; false, drawing nothing, without usable pixels.
    static bool drawKnobImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float angle);
};
