/*
 * Places the thumb image from the slider's own value and ignores the positions JUCE passes in. The
 * placement uses thumbArea's size, not the image's, so the two have to agree.
 */
#include "ui/KavroThumbLAF.h"

#include <cmath>

void KavroThumbLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                      juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (! thumbImage.isValid())
        return;

    const auto position = thumbPosition (x, y, width, height, slider.valueToProportionOfLength (slider.getValue()));
    g.drawImageAt (thumbImage, position.x, position.y);
}

juce::Point<int> KavroThumbLAF::thumbPosition (int x, int y, int width, int height, double p) const
{
    const auto th = (double) thumbArea.getHeight();
    const auto top = y + th / 2.0;
    const auto bottom = y + height - th / 2.0;
    const auto centre = bottom + (top - bottom) * p;
    // With y 0, height 100 and a thumb 20 high, p = 0.25 puts the centre at 70 and the top edge at
    // 60.
    return { x + (width - thumbArea.getWidth()) / 2 + 3, (int) std::round (centre - th / 2.0) };
}

std::unique_ptr<KavroThumbLAF> makeThumbLookAndFeel (const juce::Image& image, juce::Rectangle<int> thumbArea)
{
    auto look = std::make_unique<KavroThumbLAF>();
    look->thumbImage = image;
    look->thumbArea = thumbArea;
    return look;
}
