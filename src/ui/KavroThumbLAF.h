#pragma once

#include "ui/KavroLookAndFeel.h"

#include <memory>

// A fader drawn as its thumb image alone, unscaled, with no track. The thumb's centre travels
// between half a thumb height above the bottom and half a thumb height below the top.
class KavroThumbLAF : public KavroLookAndFeel
{
public:
    juce::Image thumbImage;
    juce::Rectangle<int> thumbArea;   // only its size counts

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

    // The thumb's top-left corner in the slider for a proportion p of the range (0 at the bottom).
    juce::Point<int> thumbPosition (int x, int y, int width, int height, double p) const;
};

std::unique_ptr<KavroThumbLAF> makeThumbLookAndFeel (const juce::Image& image, juce::Rectangle<int> thumbArea);
