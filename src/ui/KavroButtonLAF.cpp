/*
 * Paints a button in two passes, face and then text, keeping no state between paints. Both passes
 * make the same choice: an animated button supplies its current colours, and other buttons get
 * theirs from hover, press and toggle state. The two must stay matched, since a hot face turns
 * white and its text must then be dark or accented to be readable.
 */
#include "ui/KavroButtonLAF.h"

#include "ui/AnimatedKavroTextButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

void KavroButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool down)
{
    juce::Colour face;

    if (auto* animated = dynamic_cast<AnimatedKavroTextButton*> (&button))
        face = animated->currentBackground;
    else if (highlighted || down || button.isMouseOver (true))
        face = juce::Colours::white;
    else
        face = button.getToggleState() ? Palette::accent : Palette::buttonFace;

    g.setColour (face);
    // Inset by one pixel on each side; jmax keeps a tiny button from giving a negative size.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (button.getWidth() - 2, 0),
                            (float) juce::jmax (button.getHeight() - 2, 0), cornerRadius);
}

void KavroButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    juce::Colour colour;

    if (auto* animated = dynamic_cast<AnimatedKavroTextButton*> (&button))
    {
        colour = animated->currentText;
    }
    else
    {
        const auto hot = highlighted || down || button.isMouseOver (true) || button.isDown();

        if (button.getToggleState())
            colour = hot ? Palette::accent : juce::Colours::white;
        else
            colour = hot ? Palette::nearBlack : Palette::textDim;
    }

    g.setFont (montserratFont (fontHeight));
    g.setColour (colour);
    // In a button 30 high the text box runs from 1 to 27, so the text sits one pixel above centre.
    g.drawFittedText (button.getButtonText().toLowerCase(), 6, 1, juce::jmax (button.getWidth() - 12, 0),
                      juce::jmax (button.getHeight() - 4, 0), juce::Justification::centred, 1);
}
