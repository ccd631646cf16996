/*
 * Lays out a header, a message, a single-line field and two buttons from top to bottom. The
 * constructor styles and adds the children before it sets the size, which triggers the first
 * layout. The message's measured height decides how much room is left for the field.
 */
#include "dialogs/TextInputContent.h"

#include "dialogs/DialogLooks.h"
#include "ui/EmbeddedTypefaces.h"

namespace QorDialog
{
namespace
{
// Text is styled as it is inserted: font and colours go on before the text does.
void styleField (juce::TextEditor& field, const juce::String& text)
{
    field.setMultiLine (false, false);
    field.setReturnKeyStartsNewLine (false);
    field.setFont (montserratFont (16.0f));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString ("FF2d2d2d"));
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // QorDialogLookAndFeel draws its own focus outline without reading these two colours; a look
    // that does read them shows no border.
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x42d368acu));
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    field.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffd368acu));
    field.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    field.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838u));
    field.setJustification (juce::Justification::centred);
    field.setPopupMenuEnabled (true);
    // Passing false sets the text without sending a change notification.
    field.setText (text, false);
}
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText)
    : confirmButton ("OK", Looks::buttonFont()),
      cancelButton ("CANCEL", Looks::buttonFont())
{
    Looks::styleHeaderLabels (brandLabel, titleLabel, title);
    Looks::styleMessage (messageLabel, message, 16.0f);
    styleField (textEditor, initialText);

    for (auto* child : std::initializer_list<juce::Component*> { &brandLabel, &titleLabel, &messageLabel, &textEditor, &confirmButton, &cancelButton })
        addAndMakeVisible (child);

    Looks::styleButton (confirmButton);
    Looks::styleButton (cancelButton);

    // Both handlers are looked up when the key is pressed, so they can be assigned after
    // construction; an empty one is ignored.
    textEditor.onReturnKey = [this] { if (onReturnKey) onReturnKey(); };
    textEditor.onEscapeKey = [this] { if (onEscapeKey) onEscapeKey(); };

    setSize (640, 384);
}

TextInputContent::~TextInputContent() = default;

void TextInputContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto header = juce::jmin (h, headerHeight);
    Looks::layOutHeader (brandLabel, titleLabel, w, header);

    const auto t = messageLabel.getTextHeightForWidth (w - 24);
    // The message row is its text height plus 12, between 40 and 80, and never more than the space
    // under the header: text 20 high gives 40, 50 gives 62, 100 gives 80.
    const auto row = juce::jmin (t >= 28 ? juce::jmin (t, 68) + 12 : 40, h - header);
    const auto rest = h - header - row;

    messageLabel.setBounds (12, header + 6, juce::jmax (w - 24, 0), juce::jmax (row - 12, 0));
    // Leaves 72 pixels for the buttons. At 640 by 384 with a 40-pixel row, rest is 296 and the
    // field is 224 - 12 = 212 high, starting at 94. The outer jmax calls keep a tiny window from
    // producing negative sizes.
    textEditor.setBounds (24, header + row + 6, juce::jmax (w - 48, 0),
                          juce::jmax (juce::jmin (rest, juce::jmax (rest - 72, 0)) - 12, 0));
    Looks::layOutButtonPair (confirmButton, cancelButton, w, h);
}
} // namespace QorDialog
