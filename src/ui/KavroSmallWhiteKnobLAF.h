#pragma once

#include "ui/KavroLookAndFeel.h"

// The filter knobs: the image knob of KavroKnobLAF, or JUCE's own rotary knob without an image.
class KavroSmallWhiteKnobLAF : public KavroLookAndFeel
{
public:
    juce::Image knobImage;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
