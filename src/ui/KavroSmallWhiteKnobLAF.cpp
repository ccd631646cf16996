/*
 * Draws through KavroKnobLAF's static function and takes its false result as the signal to let
 * JUCE draw the knob, so the slider stays visible without an image.
 */
#include "ui/KavroSmallWhiteKnobLAF.h"

#include "ui/KavroKnobLAF.h"

void KavroSmallWhiteKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (! KavroKnobLAF::drawKnobImage (g, knobImage, { x, y, width, height },
                                       rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle)))
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
}
