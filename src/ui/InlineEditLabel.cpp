/*
 * Supplies the label with a text editor that shows nothing but centred text in the given font and
 * colour. The style is fixed at construction and applied each time JUCE asks for an editor.
 */
#include "ui/InlineEditLabel.h"

InteractiveSlider::InlineEditLabel::InlineEditLabel (juce::Colour colour, float height, const juce::String& name, int style)
    : juce::Label ({}, {}),
      textColour (colour),
      fontHeight (height),
      fontName (name),
      fontStyle (style)
{
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    auto* textEditor = new juce::TextEditor (getName());
    textEditor->setOpaque (false);

    // With a transparent highlight, and selected text in the normal colour below, a selection does
    // not show.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        textEditor->setColour (id, juce::Colours::transparentBlack);
    // The casts give the list one element type, since the ids come from two different enums.
    for (auto id : { (int) juce::TextEditor::textColourId, (int) juce::CaretComponent::caretColourId,
                     (int) juce::TextEditor::highlightedTextColourId })
        textEditor->setColour (id, textColour);

    textEditor->setJustification (juce::Justification::centred);
    textEditor->setFont (InteractiveSlider::valueFont (fontName, fontHeight, fontStyle));
    textEditor->setSelectAllWhenFocused (false);
    textEditor->setScrollbarsShown (false);
    textEditor->setBorder ({});
    textEditor->setCaretVisible (false);
    return textEditor;
}
