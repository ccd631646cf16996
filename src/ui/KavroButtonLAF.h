#pragma once

#include "ui/KavroLookAndFeel.h"

// The faces of the six stage toggles: a rounded face and the button text in lower case. An
// AnimatedKavroTextButton brings its own faded colours; other buttons get them from their state.
class KavroButtonLAF : public KavroLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr float cornerRadius = 12.0f;
    static constexpr float fontHeight = 18.0f;
};
