/*
 * Paints text fields as rounded boxes filled with the editor's own background colour, and adds a
 * white outline on focus.
 */
#include "dialogs/QorDialogLookAndFeel.h"

namespace QorDialog
{
QorDialogLookAndFeel::QorDialogLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour::fromString ("FF4c4c4c"));
}

QorDialogLookAndFeel::~QorDialogLookAndFeel() = default;

void QorDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, fieldCornerSize);
}

void QorDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Passing true also counts focus held by a child component of the editor.
    if (! editor.hasKeyboardFocus (true))
        return;

    g.setColour (juce::Colours::white);
    // The 2-pixel stroke is centred on a path inset by 0.5, so it reaches 1.5 pixels into the
    // field.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, fieldCornerSize, 2.0f);
}
} // namespace QorDialog
