#pragma once

#include "ui/InteractiveSlider.h"

// The transparent entry across a knob's middle: a label whose editor has the knob's readout font.
class InteractiveSlider::InlineEditLabel : public juce::Label
{
public:
    InlineEditLabel (juce::Colour textColour, float fontHeight, const juce::String& fontName, int fontStyle);

    const juce::Colour textColour;
    const float fontHeight;
    const juce::String fontName;
    const int fontStyle;

protected:
    juce::TextEditor* createEditorComponent() override;
};
