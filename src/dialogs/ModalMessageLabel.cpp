/*
 * Wraps, measures and draws a message in place of juce::Label's own text drawing. A change of
 * text, colour or size ends in layOutText, which stores a finished layout and sets the scroll
 * bar's range from its height; paint then draws that stored layout, shifted by the bar's position.
 * Measuring for a dialog and laying out for the screen share layoutFor, so both wrap at the same
 * places.
 */
#include "dialogs/ModalMessageLabel.h"

namespace Qorvane::ui
{
namespace
{
// The longest start of `word` that fits `width` pixels, at least one character.
int fittingLength (const juce::String& word, const juce::Font& font, float width)
{
    // Starting at one makes each cut take a character even when none fits, so the loop in
    // breakLongWords moves on.
    int length = 1;

    while (length < word.length() && font.getStringWidthFloat (word.substring (0, length + 1)) <= width)
        ++length;

    return length;
}

// JUCE 7's text layout wraps only at spaces: a word wider than a line is cut into pieces that
// fit, one a line, before the layout sees it.
juce::String breakLongWords (const juce::String& text, const juce::Font& font, float width)
{
    juce::String result;
    juce::String word;

    const auto flushWord = [&]
    {
        // With characters 10 pixels wide and a width of 35, an 8-character word becomes pieces of
        // 3, 3 and 2. The length check ends the loop for a single character wider than the line.
        while (font.getStringWidthFloat (word) > width && word.length() > 1)
        {
            const auto length = fittingLength (word, font, width);
            result << word.substring (0, length) << '\n';
            word = word.substring (length);
        }

        result << word;
        word.clear();
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (juce::CharacterFunctions::isWhitespace (c))
        {
            flushWord();
            result << juce::String::charToString (c);
        }
        else
        {
            word << juce::String::charToString (c);
        }
    }

    // The last word has no whitespace after it to flush it.
    flushWord();
    return result;
}
} // namespace

ModalMessageLabel::ModalMessageLabel()
{
    setMinimumHorizontalScale (1.0f);
    setEditable (false, false, false);

    addChildComponent (scrollBar);
    scrollBar.setAutoHide (true);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    scrollBar.setSingleStepSize (20.0);
    scrollBar.addListener (this);
}

ModalMessageLabel::~ModalMessageLabel()
{
    scrollBar.removeListener (this);
}

juce::AttributedString ModalMessageLabel::makeAttributedText (float layoutWidth) const
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byChar);
    text.append (breakLongWords (getText(), getFont(), layoutWidth), getFont(), findColour (juce::Label::textColourId));
    return text;
}

juce::TextLayout ModalMessageLabel::layoutFor (int width) const
{
    const auto layoutWidth = layoutWidthFor (width);
    juce::TextLayout result;
    result.createLayout (makeAttributedText (layoutWidth), layoutWidth);
    return result;
}

int ModalMessageLabel::getTextHeightForWidth (int width) const
{
    return (int) std::ceil (layoutFor (width).getHeight()) + measureSlack;
}

void ModalMessageLabel::layOutText()
{
    const auto w = getWidth(), h = getHeight();
    layout = layoutFor (w);
    layoutFont = getFont();

    // The same slack as in getTextHeightForWidth: a layout 41.3 high is reported as 46 and counts
    // here as 45.3, so a label of the reported height shows no bar.
    const auto textHeight = (double) layout.getHeight() + measureSlack;
    scrollBar.setBounds (w - scrollBarWidth, 0, scrollBarWidth, h);
    scrollBar.setRangeLimits (0.0, juce::jmax (textHeight, (double) h));
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) h);
    scrollBar.setVisible (textHeight > h);
}

void ModalMessageLabel::resized()
{
    layOutText();
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    // juce::Label::setFont only repaints: a layout made with another font is made again here.
    if (getFont() != layoutFont)
        layOutText();

    const auto w = getWidth(), h = getHeight();
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, juce::jmax (w - textMargin, 0), h);

    const auto top = scrollBar.isVisible() ? (float) -scrollBar.getCurrentRangeStart()
                                           : juce::jmax (((float) h - layout.getHeight()) * 0.5f, 0.0f);
    layout.draw (g, { 0.0f, top, layoutWidthFor (w), layout.getHeight() });
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::ignoreUnused (e);

    // A message that fits takes the wheel too, so it never scrolls what lies behind the dialog.
    if (! scrollBar.isVisible())
        return;

    const auto step = wheel.isSmooth ? 512.0 : 140.0;
    // A negative deltaY moves down the text: -0.5 on a stepped wheel adds 70 pixels.
    scrollBar.setCurrentRangeStart (scrollBar.getCurrentRangeStart() - wheel.deltaY * step);
}

void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}

void ModalMessageLabel::colourChanged()
{
    // The colour is stored in the layout's text, so a repaint alone would keep the old one.
    resized();
    repaint();
}

void ModalMessageLabel::textWasChanged()
{
    // layOutText keeps the scroll position, so a new text is sent to its top first.
    scrollBar.setCurrentRangeStart (0.0);
    resized();
    repaint();
}
} // namespace Qorvane::ui
