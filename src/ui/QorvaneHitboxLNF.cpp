/*
 * Draws a button as nothing but a highlight whose opacity follows its hover strength. The strength
 * comes from the button's own fade if it is a HoverSource, otherwise it is simply on or off, and
 * at zero nothing is painted.
 */
#include "ui/QorvaneHitboxLNF.h"

#include "ui/Palette.h"

namespace
{
// The highlight's strength, or 0 for none.
float strengthOf (const juce::Button& button, bool highlighted, bool down)
{
    if (auto* source = dynamic_cast<const QorvaneHitboxLNF::HoverSource*> (&button))
    {
        const auto amount = source->getHoverAmount();
        return amount > 0.001f ? amount : 0.0f;
    }

    return highlighted || down ? 1.0f : 0.0f;
}

juce::uint8 alphaByte (float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    return alpha >= 1.0f ? 255 : (juce::uint8) juce::roundToInt (alpha * 255.0f);
}
} // namespace

void QorvaneHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool down)
{
    const auto strength = strengthOf (button, highlighted, down);

    if (strength <= 0.0f)
        return;

    // Half strength gives 0.8 x 0.5 = 0.4, an alpha byte of 102; full strength gives 204.
    g.setColour (Palette::nearBlack.withAlpha (alphaByte (peakAlpha * strength)));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), cornerRadius);
}

// Left empty so that a button's text is not painted over the highlight.
void QorvaneHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
