/*
 * Checks how a message label lays out, scrolls and paints its text, mostly by comparing its
 * measured height and scroll position with the pixels of a snapshot. The fixture puts a 300 x 100
 * label inside a parent that counts wheel events, so a wheel event that leaks out of the label is
 * noticed. Tests set a text first, then send wheel events or change the style, and last read the
 * position or the picture. Pictures have a transparent background, which is why alpha tells text
 * from empty space.
 */
#include "common/ui/UiHarness.h"
#include "dialogs/ModalMessageLabel.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;
using Qorvane::ui::ModalMessageLabel;

// Long enough to overflow the 100 px label by more than 300 px, which the scroll test asserts
// before it relies on it.
const juce::String longMessage = juce::String::repeatedString ("The preset could not be written because the folder is not writable. ", 30);

// A parent that records wheel events passed on to it.
struct WheelCatcher : juce::Component
{
    // A plain juce::Component hands an unused wheel event to its parent, so a count of 0 here
    // means that the label kept it.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

class ModalMessageLabelTest : public ::testing::Test
{
protected:
    ModalMessageLabelTest()
    {
        parent.setSize (300, 200);
        parent.addAndMakeVisible (label);
        label.setFont (montserratFont (15.0f));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setBounds (0, 0, 300, 100);
    }

    void setText (const juce::String& text) { label.setText (text, juce::dontSendNotification); }

    void wheel (float deltaY, bool smooth = false)
    {
        // Value-initialised, so the fields that are not set below are zero or false.
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isSmooth = smooth;
        label.mouseWheelMove (mouseEvent (label, { 50.0f, 50.0f }), details);
    }

    // Rows of the label's picture that hold text, as [first, last].
    juce::Range<int> inkedRows()
    {
        // Alpha above 128 leaves out the faint edges of the glyphs. One such pixel is enough for a
        // row, hence the break. Without text the result is -1 to -1, which callers must rule out,
        // and `last` is the last inked row itself, not one past it.
        const auto image = snapshot (label);
        int first = -1, last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }

        return { first, last };
    }

    WheelCatcher parent;
    ModalMessageLabel label;
};

TEST_F (ModalMessageLabelTest, AShortMessageIsCentredWithoutABarAndIgnoresTheWheel)
{
    setText ("Delete this preset?");
    EXPECT_FALSE (label.isScrollable());

    const auto rows = inkedRows();
    ASSERT_GE (rows.getStart(), 0);
    // The middle of the 100 px label is 50. The 3 px of tolerance allow for letters that reach
    // unevenly above and below the line.
    EXPECT_NEAR ((rows.getStart() + rows.getEnd()) / 2.0, 50.0, 3.0);

    wheel (-1.0f);
    EXPECT_EQ (label.getScrollPosition(), 0.0);
    EXPECT_EQ (parent.wheels, 0) << "the wheel is not passed on";
}

TEST_F (ModalMessageLabelTest, ALongMessageScrollsByTheWheelWithinItsEnds)
{
    setText (longMessage);
    ASSERT_TRUE (label.isScrollable());
    // The furthest scroll position is the text's height less the visible height. Above 300 it
    // leaves the 140 and 191.2 steps below clear of the limit.
    const auto end = label.getTextHeightForWidth (label.getWidth()) - label.getHeight();
    ASSERT_GT (end, 300);

    // The steps build on each other, as the position carries over: 0, 140, then 140 + 0.1 * 512 =
    // 191.2, back to 140, then the two ends. A negative delta moves down the text.
    struct Step { float deltaY; bool smooth; double expected; };
    const Step steps[] = {
        { 1.0f, false, 0.0 },             // up at the top: stays
        { -1.0f, false, 140.0 },          // one notch of an ordinary wheel
        { -0.1f, true, 140.0 + 51.2 },    // a trackpad delta, times 512
        { 0.1f, true, 140.0 },
        { -100.0f, false, (double) end }, // never past the end
        { 100.0f, false, 0.0 },           // nor past the top
    };

    for (const auto& step : steps)
    {
        wheel (step.deltaY, step.smooth);
        EXPECT_NEAR (label.getScrollPosition(), step.expected, 1.0) << step.deltaY; // the end is measured in whole pixels
    }

    EXPECT_EQ (parent.wheels, 0) << "the wheel is not passed on";
}

TEST_F (ModalMessageLabelTest, ScrollingMovesTheText)
{
    setText (longMessage);
    const auto before = snapshot (label);
    wheel (-1.0f);
    EXPECT_FALSE (samePixels (before, snapshot (label)));
}

TEST_F (ModalMessageLabelTest, ANewTextStartsAtItsTop)
{
    setText (longMessage);
    wheel (-2.0f);
    // Unless the label has really scrolled, the check for a return to 0 would prove nothing.
    ASSERT_GT (label.getScrollPosition(), 0.0);

    setText (longMessage + " Again.");
    EXPECT_EQ (label.getScrollPosition(), 0.0);
    EXPECT_LE (inkedRows().getStart(), 6) << "the first line shows at the top";
}

TEST_F (ModalMessageLabelTest, AWordLongerThanALineBreaksInsideTheWord)
{
    setText (juce::String::repeatedString ("W", 60));
    // At 10000 px the 60 letters fit on one line. The height includes 4 px of slack once per text,
    // not per line, so two lines need 2 * (oneLine - 4) + 4.
    const auto oneLine = label.getTextHeightForWidth (10000);
    const auto narrow = label.getTextHeightForWidth (200);
    EXPECT_GE (narrow, 2 * (oneLine - 4) + 4) << "the word runs over several lines";

    // The same routine lays out what is painted: every line lies inside the text area.
    label.setSize (200, narrow);
    const auto image = snapshot (label);
    // The margin is taken off the right side only. Any alpha above 0 counts as ink below, so even
    // a faint edge in the margin fails.
    const auto textArea = juce::Rectangle<int> (0, 0, 200 - ModalMessageLabel::textMargin, narrow);
    EXPECT_GT (image.getHeight(), 0);
    int inkOutside = 0, inkInside = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            (textArea.contains (x, y) ? inkInside : inkOutside) += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inkInside, 0);
    EXPECT_EQ (inkOutside, 0);
}

TEST_F (ModalMessageLabelTest, MeasuresWithTheSameRuleItPaintsBy)
{
    // `minLines` is a lower bound that is multiplied by the font height; 0 marks the empty text,
    // which is compared exactly.
    struct Case { const char* text; int width; int minLines; };
    const Case cases[] = {
        { "", 300, 0 },
        { "One line", 300, 1 },
        { "abc", 10, 3 },    // 14 px or less: one character a line
        { "abc", 14, 3 },
    };

    for (const auto& c : cases)
    {
        setText (c.text);
        const auto height = label.getTextHeightForWidth (c.width);
        if (c.minLines == 0)
        {
            EXPECT_EQ (height, ModalMessageLabel::measureSlack) << "an empty text measures 4 px";
        }
        else
        {
            EXPECT_GE (height, (int) (c.minLines * label.getFont().getHeight())) << c.text << " at " << c.width;
        }
    }
}

TEST_F (ModalMessageLabelTest, AFontChangeLaysTheTextOutAgain)
{
    setText ("Name your preset");
    // Without this first picture there would be no earlier layout that the font change could
    // wrongly leave in place.
    snapshot (label); // laid out and painted with the first font

    label.setFont (montserratFont (24.0f));
    const auto changed = snapshot (label);

    // The reference label has the second font from the start, so equal pixels mean that nothing of
    // the first layout remains.
    ModalMessageLabel fresh;
    fresh.setFont (montserratFont (24.0f));
    fresh.setColour (juce::Label::textColourId, juce::Colours::white);
    fresh.setText ("Name your preset", juce::dontSendNotification);
    fresh.setBounds (label.getBounds());

    EXPECT_TRUE (samePixels (changed, snapshot (fresh)));
}

TEST_F (ModalMessageLabelTest, AColourChangeRepaintsInTheNewColour)
{
    setText ("Saved");
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    const auto image = snapshot (label);

    // Exact red is found where a glyph covers the whole pixel; blended edges differ in alpha and
    // are not counted.
    int red = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            red += image.getPixelAt (x, y) == juce::Colours::red ? 1 : 0;
    EXPECT_GT (red, 0);
}
} // namespace
