/*
 * Adapts the text-input dialog for naming a preset, with a smaller message font, a SAVE button and
 * its own layout. resized() measures the message first and places the name field below it.
 */
#include "dialogs/PresetNameContent.h"

#include "dialogs/DialogLooks.h"
#include "ui/EmbeddedTypefaces.h"

namespace QorDialog
{
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialName)
    : TextInputContent (title, message, initialName)
{
    // The smaller message font goes on before the size, so the rows are measured with it.
    messageLabel.setFont (montserratFont (15.0f));
    confirmButton.setButtonText ("SAVE");
    setSize (640, 224);
}

PresetNameContent::~PresetNameContent() = default;

void PresetNameContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto header = juce::jmin (h, headerHeight);
    Looks::layOutHeader (brandLabel, titleLabel, w, header);

    const auto t = messageLabel.getTextHeightForWidth (w - 24);
    // A message measured at 20 gets a row of 36, one of 30 gets 42, and anything above 36 is held
    // at 48, where the label scrolls.
    const auto row = t >= 24 ? juce::jmin (t, 36) + 12 : 36;
    const auto pad = juce::jmax ((h - header - row - 94) / 2, 0);

    messageLabel.setBounds (12, header + pad + 6, juce::jmax (w - 24, 0), juce::jmax (row - 12, 0));
    textEditor.setBounds (24, header + pad + row + 8, juce::jmax (w - 48, 0), 32);
    Looks::layOutButtonPair (confirmButton, cancelButton, w, h);
}
} // namespace QorDialog
