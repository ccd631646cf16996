// Dialogs on a real window, with keys and clicks going through the peer as the windowing
// system delivers them: focus, typing, and the keys that the name field keeps for itself.
#include "DialogTestSupport.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/PresetNameContent.h"
#include "dialogs/PresetNameDialog.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;
using namespace QorDialog;

// The fixture shows a StubOwner in a DesktopWindow, so key presses and clicks enter through the
// window instead of being called on a component. What a dialog answers is collected in `answers`,
// which lets a test check both the values and that just one answer came.
class DialogWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves the test body out, but TearDown still runs, so it has to cope
        // with a window that was not made.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";

        window = std::make_unique<DesktopWindow> (owner);
    }

    void TearDown() override
    {
        window.reset();
        // The current modifiers are process-wide in JUCE, so a Ctrl left over from one test would
        // reach the next.
        juce::ModifierKeys::currentModifiers = {};
    }

    PresetNameContent& openNameDialog()
    {
        showPresetNameDialog (&owner, "Save preset", "Name the new preset", "Warm Bus",
                              [this] (int r, const juce::String& name) { answers.emplace_back (r, name); });
        pumpMessages (50);
        return *dynamic_cast<PresetNameContent*> (owner.newestHost()->getDialogContent());
    }

    void type (const juce::String& text)
    {
        // The character serves both as key code and as typed text, so "Bus 2" becomes five
        // presses, the space included.
        for (int i = 0; i < text.length(); ++i)
            window->keyPress (juce::KeyPress ((int) text[i], {}, text[i]));
    }

    // The white focus outline shows along the top edge of the field.
    static bool outlineShows (juce::TextEditor& field)
    {
        // The parent is pictured and cut to the field's bounds, so what the parent paints around
        // the editor counts too.
        const auto image = snapshot (*field.getParentComponent()).getClippedImage (field.getBounds());
        return image.getPixelAt (image.getWidth() / 2, 0).getBrightness() > 0.9f;
    }

    // Declared before the window, which is built on it, so it is also destroyed after the window.
    StubOwner owner;
    std::unique_ptr<DesktopWindow> window;
    std::vector<std::pair<int, juce::String>> answers;
};

TEST_F (DialogWindow, TheNameFieldHasTheFocusWithTheNameSelected)
{
    auto& content = openNameDialog();
    EXPECT_TRUE (content.textEditor.hasKeyboardFocus (false));
    // The end of a juce::Range is exclusive: 0 to 8 covers the eight characters of "Warm Bus".
    EXPECT_EQ (content.textEditor.getHighlightedRegion(), juce::Range<int> (0, 8));
    EXPECT_EQ (content.textEditor.getHighlightedText(), "Warm Bus");
}

TEST_F (DialogWindow, TheFieldOutlineShowsOnlyWithFocus)
{
    auto& content = openNameDialog();
    pumpMessages (300); // fully faded in
    EXPECT_TRUE (outlineShows (content.textEditor));

    // The host takes the focus from the field; the check with `true` below also rules out a child
    // component of the editor holding it.
    owner.newestHost()->grabKeyboardFocus();
    EXPECT_FALSE (content.textEditor.hasKeyboardFocus (true));
    EXPECT_FALSE (outlineShows (content.textEditor));
}

TEST_F (DialogWindow, TypingReplacesTheNameAndReturnSavesIt)
{
    auto& content = openNameDialog();
    // No text is cleared first: the name is selected on opening, so the first character replaces
    // all of it.
    type ("Bus 2");
    EXPECT_EQ (content.textEditor.getText(), "Bus 2");

    window->keyPress (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (50);
    EXPECT_EQ (answers, (std::vector<std::pair<int, juce::String>> { { 1, "Bus 2" } }));
}

TEST_F (DialogWindow, EscapeInTheFieldCancels)
{
    auto& content = openNameDialog();
    type ("X");
    EXPECT_TRUE (content.textEditor.hasKeyboardFocus (false));

    window->keyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (50);
    // Result 0 still carries the edited text, here "X" and not the "Warm Bus" it opened with.
    EXPECT_EQ (answers, (std::vector<std::pair<int, juce::String>> { { 0, "X" } }));
}

TEST_F (DialogWindow, TheCancelButtonAnswersZeroWithTheFieldsText)
{
    auto& content = openNameDialog();
    type ("Keep");
    // The button's centre is converted into the owner's coordinates before it is given to the
    // window.
    const auto centre = owner.getLocalPoint (&content.cancelButton, content.cancelButton.getLocalBounds().getCentre()).toFloat();

    window->click (centre);
    pumpMessages (50);
    EXPECT_EQ (answers, (std::vector<std::pair<int, juce::String>> { { 0, "Keep" } }));
}

TEST_F (DialogWindow, ControlReturnConfirmsWhereTheContentKeepsPlainReturn)
{
    struct KeepsReturnContent : QorModalContent
    {
        KeepsReturnContent() { setSize (300, 120); }
        bool returnKeyConfirms() const override { return false; }
    };

    std::vector<int> results;
    Factory::showOwnedContent<KeepsReturnContent> (&owner, [] { return new KeepsReturnContent(); }, {},
                                                   [&] (KeepsReturnContent*, int r) { results.push_back (r); });
    pumpMessages (50);
    // The host itself must hold the focus, not a child, so that the key presses below start at the
    // host.
    ASSERT_TRUE (owner.newestHost()->hasKeyboardFocus (false));

    window->keyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (results.empty());
    ASSERT_EQ (owner.keysReachingOwner.size(), 1u) << "the plain Return travels on";

    // No messages are pumped before the result is read, so the callback has to run within the key
    // press itself.
    window->keyPress (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (results, std::vector<int> { 1 });
}

TEST_F (DialogWindow, TheFadesRunOnTheirOwnTimers)
{
    Factory::showConfirm (&owner, "Title", "Message", "OK", "", {});
    auto* host = owner.newestHost();
    pumpMessages (400);
    EXPECT_EQ (host->getContent()->getAlpha(), 1.0f);

    window->keyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (400);
    // From here `host` may no longer be used, as the owner's list of hosts is empty.
    EXPECT_TRUE (owner.dialogHosts.empty());
    EXPECT_EQ (owner.openDialogCount.load(), 0);
}
} // namespace
