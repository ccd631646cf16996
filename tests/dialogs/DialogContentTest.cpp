/*
 * Checks the sizes, layout, texts and styling of the dialog contents by building them directly,
 * without a window, and reading their child components. Positions are written as plain numbers, so
 * a change to the dialogs' layout has to be made here too. Where a size depends on how the font
 * measures a text, the expected value is worked out from that measurement.
 */
#include "dialogs/ConfirmContent.h"
#include "dialogs/DialogLooks.h"
#include "dialogs/PresetNameContent.h"
#include "dialogs/ThreeChoiceContent.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace QorDialog;

const juce::String oneLine = "Delete the preset \"Warm Bus\"?";

// The count selects the height case: 6 copies land between the limits, 40 go beyond the upper one
// and scroll.
juce::String sentences (int count)
{
    return juce::String::repeatedString ("The preset folder could not be written, so nothing was saved. ", count);
}

// What the height rule gives for a measured message height.
int expectedConfirmHeight (int measured)
{
    // The limits join without a jump: 68 gives 68 + 112 = 180, the same as anything shorter. A
    // message of 100 gives 212, and one of 300 is held at 248 + 112 = 360.
    return measured >= 68 ? juce::jmin (measured, 248) + 112 : 180;
}

TEST (ConfirmContent, SizeFollowsTheMeasuredMessage)
{
    struct Case { juce::String message; int expectedHeight; bool scrolls; };
    // An expectedHeight of -1 marks a height that depends on the font, which is checked as a
    // range.
    const Case cases[] = {
        { oneLine, 180, false },
        { {}, 180, false },
        { sentences (6), -1, false }, // between the limits: the text's height plus 112
        { sentences (40), 360, true },
    };

    for (const auto& c : cases)
    {
        ConfirmContent content ("Delete", c.message, "Delete", "Cancel");
        // Measured from the label itself, so the expected height follows the font in use.
        const auto measured = content.messageLabel.getTextHeightForWidth (ConfirmContent::messageWidth);

        EXPECT_EQ (content.getWidth(), 480);
        EXPECT_EQ (content.getHeight(), expectedConfirmHeight (measured));
        if (c.expectedHeight > 0)
        {
            EXPECT_EQ (content.getHeight(), c.expectedHeight) << c.message;
        }
        else
        {
            // Strict limits make sure this text really exercises the middle of the rule; at either
            // limit the height would equal a fixed case.
            EXPECT_TRUE (measured > 68 && measured < 248 && content.getHeight() == measured + 112) << measured;
        }

        EXPECT_EQ (content.messageLabel.isScrollable(), c.scrolls) << c.message;
    }
}

TEST (ConfirmContent, MessageAreaFitsBetweenHeaderAndButtons)
{
    ConfirmContent content ("Save", oneLine, "Save", "Cancel");
    // The area ends at 46 + 68 = 114, 12 above the buttons at 126. The side margins of 14 leave
    // 480 - 28 = 452.
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 68));

    ConfirmContent tall ("Save", sentences (40), "Save", "Cancel");
    // The tall dialog keeps the gap of 12: the area ends at 294 and the buttons start at 360 - 54
    // = 306.
    EXPECT_EQ (tall.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 248));
}

TEST (ConfirmContent, BrandLabelIsItsTextWidthPlusTenAndTheTitleFollows)
{
    ConfirmContent content ("Overwrite", oneLine, "Yes", "No");
    // Rounded up to whole pixels, as the label bounds are integers.
    const auto textWidth = (int) std::ceil (montserratBoldFont (16.0f).getStringWidthFloat ("Qorvane  |"));

    EXPECT_EQ (content.brandLabel.getText(), "Qorvane  |");
    EXPECT_EQ (content.brandLabel.getBounds(), juce::Rectangle<int> (12, 6, textWidth + 10, 28));
    // The title starts at the brand label's right edge and takes the rest of the 456 between
    // margins of 12, so it ends at 468 whatever the text width.
    EXPECT_EQ (content.titleLabel.getBounds(), juce::Rectangle<int> (12 + textWidth + 10, 6, 456 - textWidth - 10, 28));
}

TEST (ConfirmContent, ButtonTextsAreUpperCasedWithDefaults)
{
    // An empty confirm text falls back to OK. An empty cancel text hides the button, which still
    // carries its default text.
    struct Case { const char* confirm; const char* cancel; const char* shownConfirm; const char* shownCancel; bool cancelShown; };
    const Case cases[] = {
        { "Delete", "Cancel", "DELETE", "CANCEL", true },
        { "", "keep it", "OK", "KEEP IT", true },
        { "Got it", "", "GOT IT", "CANCEL", false },
    };

    for (const auto& c : cases)
    {
        ConfirmContent content ("Title", oneLine, c.confirm, c.cancel);
        EXPECT_EQ (content.confirmButton.getButtonText(), c.shownConfirm);
        EXPECT_EQ (content.cancelButton.getButtonText(), c.shownCancel);
        EXPECT_EQ (content.cancelButton.isVisible(), c.cancelShown);
    }
}

TEST (ConfirmContent, ButtonsSitAlongTheBottom)
{
    ConfirmContent pair ("Title", oneLine, "Yes", "No");
    // Two buttons of 128 with a gap of 20 take 276, so the row starts at (480 - 276) / 2 = 102 and
    // the second button at 102 + 148 = 250.
    EXPECT_EQ (pair.confirmButton.getBounds(), juce::Rectangle<int> (102, 126, 128, 32));
    EXPECT_EQ (pair.cancelButton.getBounds(), juce::Rectangle<int> (250, 126, 128, 32));

    ConfirmContent notice ("Title", sentences (3), "OK", "");
    // The height varies with the three sentences, so the top is taken from the bottom edge; (480 -
    // 128) / 2 = 176.
    EXPECT_EQ (notice.confirmButton.getBounds(), juce::Rectangle<int> (176, notice.getHeight() - 54, 128, 32))
        << "a single button is centred";
}

TEST (ThreeChoiceContent, MiddleButtonKeepsItsCaseAndTheRowIsCentred)
{
    ThreeChoiceContent content ("Unsaved changes", oneLine, "Discard", "Save", "Cancel");

    EXPECT_EQ (content.confirmButton.getButtonText(), "DISCARD");
    EXPECT_EQ (content.thirdButton.getButtonText(), "Save");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");

    // Three buttons and two gaps take 3 * 128 + 2 * 20 = 424, so the row starts at (480 - 424) / 2
    // = 28 and goes on in steps of 148.
    const auto y = content.getHeight() - 54;
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (28, y, 128, 32));
    EXPECT_EQ (content.thirdButton.getBounds(), juce::Rectangle<int> (176, y, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (324, y, 128, 32));
}

TEST (ThreeChoiceContent, ButtonsHaveTheDialogLook)
{
    ThreeChoiceContent content ("Title", oneLine, "A", "B", "C");

    // The added third button has to match the two others in every style setting.
    for (auto* button : { &content.confirmButton, &content.thirdButton, &content.cancelButton })
    {
        EXPECT_TRUE (button->accentStyle && button->forceLightText && button->hoverToCustom);
        EXPECT_EQ (button->hoverColour, juce::Colour (0xffd368acu));
        EXPECT_EQ (button->corners.radius, 12.0f);
        EXPECT_TRUE (button->corners.all());
        EXPECT_EQ (button->font.getHeight(), 15.0f);
    }
}

TEST (PresetNameContent, LaysOutAt640By224)
{
    PresetNameContent content ("Save preset", "Name the preset", "Warm Bus");

    EXPECT_EQ (content.getWidth(), 640);
    EXPECT_EQ (content.getHeight(), 224);
    EXPECT_EQ (content.messageLabel.getBounds(), juce::Rectangle<int> (12, 77, 616, 24));
    EXPECT_EQ (content.textEditor.getBounds(), juce::Rectangle<int> (24, 115, 592, 32));
    // The same row of 276 as in the confirm dialog, centred in 640: (640 - 276) / 2 = 182. Its top
    // is again 54 above the bottom, 224 - 54 = 170.
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (182, 170, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (330, 170, 128, 32));

    EXPECT_EQ (content.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ (content.messageLabel.getFont().getHeight(), 15.0f);
    EXPECT_EQ (content.textEditor.getText(), "Warm Bus");
    EXPECT_EQ (content.brandLabel.getHeight(), 36);
}

TEST (PresetNameContent, TheFieldIsStyledFromItsFirstCharacter)
{
    PresetNameContent content ("Save preset", "Name the preset", "Warm Bus");
    auto& field = content.textEditor;

    EXPECT_FALSE (field.isMultiLine());
    EXPECT_EQ (field.getFont().getHeight(), 16.0f);
    // Compared with the name montserratFont reports, so the test holds no typeface name of its
    // own.
    EXPECT_EQ (field.getFont().getTypefaceName(), montserratFont (16.0f).getTypefaceName());
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), juce::Colours::white);
    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff2d2d2du));
}

TEST (TextInputContent, FieldKeysReachTheContentCallbacks)
{
    TextInputContent content ("Title", "Message", "text");
    int returns = 0, escapes = 0;

    // With no callbacks set on the content yet, the keys must do nothing; calling an empty
    // std::function would throw.
    content.textEditor.onReturnKey();
    content.textEditor.onEscapeKey();
    content.onReturnKey = [&] { ++returns; };
    content.onEscapeKey = [&] { ++escapes; };
    // The callbacks were assigned after construction, so the field has to look them up at each key
    // press. A count of exactly 1 also shows that the earlier presses were not kept for later.
    content.textEditor.onReturnKey();
    content.textEditor.onEscapeKey();

    EXPECT_EQ (returns, 1);
    EXPECT_EQ (escapes, 1);
    EXPECT_EQ (content.getWidth(), 640);
    // As wide as the preset name dialog, but 384 high instead of 224.
    EXPECT_EQ (content.getHeight(), 384);
}
} // namespace
