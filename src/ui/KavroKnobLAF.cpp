/*
 * Turns the slider position into an angle and draws the knob image at that angle, scaled to fit
 * its area. The drawing is a static function so that another look can use it with its own image.
 */
#include "ui/KavroKnobLAF.h"

void KavroKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    drawKnobImage (g, knobImage, { x, y, width, height },
                   rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle));
}

bool KavroKnobLAF::drawKnobImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float angle)
{
    // Also keeps the divisions below from meeting a zero size.
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;

    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();
    const auto scale = juce::jmin ((float) area.getWidth() / imageWidth, (float) area.getHeight() / imageHeight);
    // Rotation comes first, about the centre in image pixels; then scaling, then centring. A 200 x
    // 100 image in a 50 x 50 area gets scale 0.25 and moves down 12.5.
    const auto transform = juce::AffineTransform::rotation (angle, imageWidth / 2.0f, imageHeight / 2.0f)
                               .scaled (scale)
                               .translated ((float) area.getX() + ((float) area.getWidth() - imageWidth * scale) / 2.0f,
                                            (float) area.getY() + ((float) area.getHeight() - imageHeight * scale) / 2.0f);
    g.drawImageTransformed (image, transform);
    return true;
}
