/*
 * Builds a message dialog with one or two buttons and lays it out. Texts, fonts and button
 * visibility are set before setSize, since the height is measured from the styled message and the
 * resize that follows places the children from that state.
 */
#include "dialogs/ConfirmContent.h"

#include "dialogs/DialogLooks.h"

namespace QorDialog
{
namespace
{
juce::String buttonText (const juce::String& text, const juce::String& fallback)
{
    return text.isEmpty() ? fallback : text.toUpperCase();
}

// The message area is the text's height, at least 68 and at most 248 px.
int heightForMessage (int textHeight)
{
    // The 112 px are the 100 that resized keeps for header and buttons plus the 12 it trims from
    // the message. A text 300 px high counts as 248 and gives 360, where the label gets min (320,
    // 260) - 12 = 248.
    return textHeight >= 68 ? juce::jmin (textHeight, 248) + 112 : 180;
}
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
                                const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton (buttonText (confirmText, "OK"), Looks::buttonFont()),
      cancelButton (buttonText (cancelText, "CANCEL"), Looks::buttonFont())
{
    Looks::styleHeaderLabels (brandLabel, titleLabel, title);
    Looks::styleMessage (messageLabel, message, 15.0f);

    for (auto* child : std::initializer_list<juce::Component*> { &brandLabel, &titleLabel, &messageLabel, &confirmButton, &cancelButton })
        addAndMakeVisible (child);

    Looks::styleButton (confirmButton);
    Looks::styleButton (cancelButton);
    // Has to follow addAndMakeVisible, which would show the button again; resized picks the layout
    // by this flag.
    cancelButton.setVisible (cancelText.isNotEmpty());

    setSize (width, heightForMessage (messageLabel.getTextHeightForWidth (messageWidth)));
}

ConfirmContent::~ConfirmContent() = default;

void ConfirmContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto headerHeight = juce::jmin (h, 40);
    Looks::layOutHeader (brandLabel, titleLabel, w, headerHeight);

    messageLabel.setBounds (14, headerHeight + 6, juce::jmax (w - 28, 0),
                            juce::jmax (juce::jmin (h - headerHeight, juce::jmax (h - 100, 0)) - 12, 0));

    if (cancelButton.isVisible())
        Looks::layOutButtonPair (confirmButton, cancelButton, w, h);
    else
        confirmButton.setTopLeftPosition ((w - Looks::buttonWidth) / 2, h - Looks::buttonsBottomInset);
}
} // namespace QorDialog
