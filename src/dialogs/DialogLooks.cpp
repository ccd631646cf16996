/*
 * Gives dialog contents a common look: the style functions set text, fonts, colours and button
 * size, and the layout functions place the header and the bottom buttons from the content's size.
 */
#include "dialogs/DialogLooks.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

namespace QorDialog::Looks
{
namespace
{
// Used both to draw the brand and to measure it in layOutHeader; a different font in one place
// would make the label the wrong width.
juce::Font brandFont() { return montserratBoldFont (16.0f); }
} // namespace

void styleHeaderLabels (juce::Label& brand, juce::Label& title, const juce::String& titleText)
{
    brand.setText (brandText, juce::dontSendNotification);
    brand.setFont (brandFont());
    title.setText (titleText, juce::dontSendNotification);
    title.setFont (montserratFont (16.0f));

    for (auto* label : { &brand, &title })
    {
        label->setColour (juce::Label::textColourId, juce::Colour::fromString ("FFF2F0E9"));
        label->setJustificationType (juce::Justification::centredLeft);
    }
}

void styleMessage (juce::Label& message, const juce::String& text, float fontHeight)
{
    message.setFont (montserratFont (fontHeight));
    message.setColour (juce::Label::textColourId, juce::Colours::white);
    message.setJustificationType (juce::Justification::centred);
    message.setText (text, juce::dontSendNotification);
}

juce::Font buttonFont()
{
    return montserratFont (15.0f);
}

void styleButton (BarButton& button)
{
    button.forceLightText = true;
    button.accentStyle = true;
    button.hoverToCustom = true;
    button.hoverColour = Palette::accentHover;
    button.corners = RoundedCorners {};
    // ConfirmContent places a single button by position only, so its size has to come from here.
    button.setSize (buttonWidth, buttonHeight);
}

void layOutHeader (juce::Label& brand, juce::Label& title, int width, int headerHeight)
{
    const auto avail = juce::jmax (width - 24, 0);
    const auto labelHeight = juce::jmax (headerHeight - 12, 0);
    const auto textWidth = (int) std::ceil (brandFont().getStringWidthFloat (brandText));
    // At width 480 the row is 456 px: a 90 px text would give a brand of 100 and a title from 112
    // to 468. In a very narrow row the brand takes it all and the title gets width 0.
    const auto brandWidth = juce::jmin (textWidth + 10, avail);

    brand.setBounds (12, 6, brandWidth, labelHeight);
    title.setBounds (12 + brandWidth, 6, avail - brandWidth, labelHeight);
}

void layOutButtonPair (juce::Component& first, juce::Component& second, int width, int height)
{
    // The pair spans 148 + 128 = 276 px: at width 480 the buttons start at 102 and 250, with 20 px
    // between them.
    const auto x0 = (width - (buttonPitch + buttonWidth)) / 2;
    const auto y = height - buttonsBottomInset;
    first.setBounds (x0, y, buttonWidth, buttonHeight);
    second.setBounds (x0 + buttonPitch, y, buttonWidth, buttonHeight);
}
} // namespace QorDialog::Looks
