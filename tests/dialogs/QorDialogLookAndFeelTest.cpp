/*
 * Checks that the dialog look and feel resolves fonts to the embedded typefaces, and how it paints
 * a text field without focus. The first test compares typeface pointers, the second draws a field
 * into an image and reads single pixels.
 */
#include "common/ui/UiHarness.h"
#include "dialogs/QorDialogLookAndFeel.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;
using QorDialog::QorDialogLookAndFeel;

TEST (QorDialogLookAndFeel, EveryFontComesFromTheEmbeddedTypefaces)
{
    QorDialogLookAndFeel look;
    const auto medium = montserratMediumTypeface();
    // If this were null, a failed lookup that also gives null would pass below.
    ASSERT_NE (medium, nullptr);

    EXPECT_EQ (look.getTypefaceForFont (juce::Font (15.0f)), medium) << "JUCE's default font";
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Montserrat", 16.0f, juce::Font::bold)), montserratBoldTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Jost", 16.0f, juce::Font::plain)), jostBlackTypeface());
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff4c4c4cu));
}

TEST (QorDialogLookAndFeel, AnUnfocusedFieldIsRoundedWithoutOutline)
{
    // Declared before the field so that it outlives it: setLookAndFeel takes no ownership.
    QorDialogLookAndFeel look;
    juce::TextEditor field;
    field.setLookAndFeel (&look);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2d2d2du));
    field.setSize (200, 32);

    const auto image = snapshot (field);
    EXPECT_EQ (image.getPixelAt (100, 0), juce::Colour (0xff2d2d2du)) << "no outline along the top";
    EXPECT_EQ (image.getPixelAt (100, 16), juce::Colour (0xff2d2d2du));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

    field.setLookAndFeel (nullptr);
}
} // namespace
