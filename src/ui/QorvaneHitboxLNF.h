#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An invisible button that shows only a dark rounded highlight while hovered. A button with a
// hover fade of its own (the info-panel toggle) implements HoverSource and is lit by its amount.
class QorvaneHitboxLNF : public juce::LookAndFeel_V4
{
public:
    class HoverSource
    {
    public:
        virtual ~HoverSource() = default;
        virtual float getHoverAmount() const = 0;
    };

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr float cornerRadius = 12.0f;
    static constexpr float peakAlpha = 0.8f;
};
