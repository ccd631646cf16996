/*
 * Extends the two-button confirmation with a middle button. That button is thirdButton, yet it
 * carries the second text; the third text goes to the base class.
 */
#include "dialogs/ThreeChoiceContent.h"

#include "dialogs/DialogLooks.h"

namespace QorDialog
{
ThreeChoiceContent::ThreeChoiceContent (const juce::String& title, const juce::String& message, const juce::String& firstText,
                                        const juce::String& secondText, const juce::String& thirdText)
    : ConfirmContent (title, message, firstText, thirdText),
      thirdButton (secondText, Looks::buttonFont())
{
    addAndMakeVisible (thirdButton);
    Looks::styleButton (thirdButton);
    // Virtual calls made during the base constructor cannot reach this override, so the layout is
    // run again once thirdButton exists.
    resized();
}

ThreeChoiceContent::~ThreeChoiceContent() = default;

void ThreeChoiceContent::resized()
{
    ConfirmContent::resized();

    // The group spans two pitches plus one button width; half of what remains centres it.
    const auto x0 = (getWidth() - (2 * Looks::buttonPitch + Looks::buttonWidth)) / 2;
    const auto y = getHeight() - Looks::buttonsBottomInset;
    confirmButton.setTopLeftPosition (x0, y);
    thirdButton.setTopLeftPosition (x0 + Looks::buttonPitch, y);
    cancelButton.setTopLeftPosition (x0 + 2 * Looks::buttonPitch, y);
}
} // namespace QorDialog
