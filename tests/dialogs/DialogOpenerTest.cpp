/*
 * Checks what callers of the dialog openers get back: which number each button or key gives, that
 * a dialog answers a single time, and that nothing opens without an owner or a content. The tests
 * open a dialog on the fixture's owner, reach its content through content<T>() and call the button
 * callbacks directly, so an answer arrives before the call returns. Fades advance just when
 * settle() is called, so an answered dialog stays reachable until then.
 */
#include "DialogTestSupport.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/PresetNameContent.h"
#include "dialogs/PresetNameDialog.h"
#include "dialogs/ThreeChoiceContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;
using namespace QorDialog;

class DialogOpener : public ::testing::Test
{
public:
    // T has to be the type of the newest dialog's content, and a dialog has to be open. The
    // reference is good until that host's fade-out is run to its end.
    template <typename T>
    T& content()
    {
        auto* host = owner.newestHost();
        EXPECT_NE (host, nullptr);
        return *dynamic_cast<T*> (host->getDialogContent());
    }

    // Goes to the newest host even if it is already dismissing, which is what allows a second
    // answer to be tried on the same dialog.
    bool press (int keyCode, int modifiers = 0)
    {
        return owner.newestHost()->keyPressed (juce::KeyPress (keyCode, modifiers, 0));
    }

    std::function<void (int)> record()
    {
        return [this] (int r) { results.push_back (r); };
    }

    ManualClock clock;
    StubOwner owner;
    std::vector<int> results;
};

TEST_F (DialogOpener, ADialogAnswersOnce)
{
    // Every case answers twice in a row with no frame between, so the second answer meets a host
    // that is fading out. The expected list holds the first answer alone.
    struct Case { const char* name; std::function<void (DialogOpener&)> answer; std::vector<int> expected; };
    const Case cases[] = {
        { "button then Return", [] (DialogOpener& t) { t.content<ConfirmContent>().confirmButton.onClick(); t.press (juce::KeyPress::returnKey); }, { 1 } },
        { "Return then button", [] (DialogOpener& t) { t.press (juce::KeyPress::returnKey); t.content<ConfirmContent>().cancelButton.onClick(); }, { 1 } },
        { "Escape twice", [] (DialogOpener& t) { t.press (juce::KeyPress::escapeKey); t.press (juce::KeyPress::escapeKey); }, { 0 } },
        { "both buttons", [] (DialogOpener& t) { t.content<ConfirmContent>().cancelButton.onClick(); t.content<ConfirmContent>().confirmButton.onClick(); }, { 0 } },
    };

    for (const auto& c : cases)
    {
        results.clear();
        Factory::showConfirm (&owner, "Title", "Message", "Yes", "No", record());
        c.answer (*this);
        EXPECT_EQ (results, c.expected) << c.name;
        // Removes the answered host, so that the next case starts from an empty owner.
        settle (owner, clock);
        EXPECT_TRUE (owner.dialogHosts.empty()) << c.name;
    }
}

TEST_F (DialogOpener, ANoticeAnswersOneByItsButtonAndZeroByEscape)
{
    // An empty cancel text makes the dialog a notice: the button is hidden, yet Escape still gives
    // 0.
    Factory::showConfirm (&owner, "Saved", "The preset was saved.", "OK", "", record());
    EXPECT_FALSE (content<ConfirmContent>().cancelButton.isVisible());
    content<ConfirmContent>().confirmButton.onClick();

    Factory::showConfirm (&owner, "Saved", "The preset was saved.", "OK", "", record());
    press (juce::KeyPress::escapeKey);

    EXPECT_EQ (results, (std::vector<int> { 1, 0 }));
}

TEST_F (DialogOpener, ThreeChoicesAnswerOneTwoAndZero)
{
    // Pointers to members let one loop press a different button on a newly opened dialog each
    // time.
    const std::pair<BarButton ThreeChoiceContent::*, int> buttons[] = {
        { &ThreeChoiceContent::confirmButton, 1 },
        { &ThreeChoiceContent::thirdButton, 2 },
        { &ThreeChoiceContent::cancelButton, 0 },
    };

    for (const auto& [button, expected] : buttons)
    {
        results.clear();
        Factory::showThreeChoice (&owner, "Unsaved", "Save first?", "Discard", "Save", "Cancel", record());
        (content<ThreeChoiceContent>().*button).onClick();
        EXPECT_EQ (results, std::vector<int> { expected });
    }
}

TEST_F (DialogOpener, NothingOpensWithoutOwnerOrContent)
{
    Factory::showConfirm (nullptr, "T", "M", "OK", "", record());
    // Here the owner is valid but the function that makes the content returns null; the next call
    // passes no function at all. Neither may adopt a host or report a result.
    Factory::showOwnedContent<ConfirmContent> (&owner, [] { return nullptr; }, {}, [this] (ConfirmContent*, int r) { results.push_back (r); });
    Factory::showOwnedContent<ConfirmContent> (&owner, nullptr, {}, {});

    EXPECT_TRUE (owner.dialogHosts.empty());
    EXPECT_EQ (owner.openDialogCount.load(), 0);
    EXPECT_TRUE (results.empty());
}

TEST_F (DialogOpener, OpenersCopyTheirStrings)
{
    {
        // Both strings are gone before the labels are read, so a dialog that kept references to
        // them would fail here.
        juce::String title ("Temporary"), message ("Gone soon");
        Factory::showConfirm (&owner, title, message, "OK", "", {});
    }
    EXPECT_EQ (content<ConfirmContent>().titleLabel.getText(), "Temporary");
    EXPECT_EQ (content<ConfirmContent>().messageLabel.getText(), "Gone soon");
}

TEST_F (DialogOpener, TheNameDialogAnswersWithTheFieldsText)
{
    struct Case { const char* name; std::function<void (PresetNameContent&)> answer; int expected; };
    const Case cases[] = {
        { "Return in the field", [] (PresetNameContent& c) { c.onReturnKey(); }, 1 },
        { "Escape in the field", [] (PresetNameContent& c) { c.onEscapeKey(); }, 0 },
        { "SAVE", [] (PresetNameContent& c) { c.confirmButton.onClick(); }, 1 },
        { "CANCEL", [] (PresetNameContent& c) { c.cancelButton.onClick(); }, 0 },
    };

    for (const auto& c : cases)
    {
        std::vector<std::pair<int, juce::String>> answers;
        showPresetNameDialog (&owner, "Save preset", "Name the preset", "Warm Bus",
                              [&] (int r, const juce::String& name) { answers.emplace_back (r, name); });

        auto& name = content<PresetNameContent>();
        // "Warm Bus" has 8 characters, so the full selection is the range from 0 to 8.
        EXPECT_EQ (name.textEditor.getHighlightedRegion(), juce::Range<int> (0, 8)) << "the whole name is selected";
        // Changes the text before answering, so the name handed back has to be what the field
        // holds now and not the suggestion. This applies to a cancelled dialog too.
        name.textEditor.setText ("Typed " + juce::String (c.name));
        c.answer (name);

        ASSERT_EQ (answers.size(), 1u) << c.name;
        EXPECT_EQ (answers[0].first, c.expected) << c.name;
        EXPECT_EQ (answers[0].second, "Typed " + juce::String (c.name));
        settle (owner, clock);
    }
}
} // namespace
