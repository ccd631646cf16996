// The preset browser as the editor opens and closes it: its rows, size and place, the reopen
// guard, the hover locks on the preset bar, and the list read anew at every opening.
#include "EditorPresetFixture.h"
#include "presets/PresetKeys.h"

#include <filesystem>

namespace
{
using namespace kavro::test;
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Content = QorDialog::PresetCalloutContent;

// Drives the real editor on a hand-moved clock: tests toggle the browser, then read its rows, its
// bounds or the properties of the bar buttons. The editor must be open before any helper here
// runs, because each helper works through it. Guard times and fades move only with the manual
// clock, while posted work runs only when messages are pumped, so a test that closes and reopens
// needs both.
class EditorPresetBrowser : public EditorPresetTest
{
protected:
    // Opens the browser as the name click does and checks it is there.
    Content& openBrowser()
    {
        // The same call closes a browser that is already open, so this helper expects to start
        // with none.
        editor->togglePresetCallout();
        auto* list = browser();
        EXPECT_NE (list, nullptr);
        return *list;
    }

    void closeBrowserAndWait()
    {
        editor->togglePresetCallout();
        // The guard refuses a toggle 219 ms after closing and accepts one at 220, so 221 is clear
        // of it.
        clock.advance (221);
        pumpMessages (20);
    }

    bool hoverLocked (BarButton& button) const
    {
        // A button that never had the property counts as not locked.
        return (bool) button.getProperties().getWithDefault ("menuHoverLock", false);
    }

    std::vector<BarButton*> presetBar() const
    {
        return { &editor->prevPresetButton, &editor->presetNameButton, &editor->nextPresetButton };
    }

    // As a member it exists before the test body opens the editor and outlives it, since TearDown
    // destroys the editor first.
    ManualClock clock;
};

TEST_F (EditorPresetBrowser, DropsBelowThePresetBarAsTallAsItsRows)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    auto& list = openBrowser();
    auto* box = e.presetCallout.getComponent();

    // Fifteen factory presets: their heading, the User heading and three action rows.
    EXPECT_EQ (list.allRows.size(), 20u);
    EXPECT_EQ (list.list.getName(), "PresetList");
    EXPECT_EQ (box->getParentComponent(), &e);
    // Twenty rows at the 28 px plus 8 px used further down would need 20 * 28 + 8 = 568 px; the
    // box stops at 400 and the list scrolls.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (172, 55, 392, 400)) << "from < to >, 6 px below the name";
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 392, 400));
    EXPECT_EQ (list.fixedWidth, 392);
    EXPECT_EQ (box->getLookAndFeel().getCallOutBoxBorderSize (*box), 0);
    // Lets posted work run, so that a late move of the box would show in the next check.
    pumpMessages (20);
    EXPECT_EQ (box->getPosition(), juce::Point<int> (172, 55)) << "still at its anchor once settled";

    // The active preset's row is selected and shown second from the top.
    const auto current = list.list.getSelectedRow();
    // JUCE reports -1 when no row is selected, which must not be used as an index below.
    ASSERT_GE (current, 0);
    EXPECT_EQ (list.visibleRows[(size_t) current].key, "Factory/Drum Bus");
    // Scrolling by one row less than the index leaves exactly one row above the selected one: row
    // 6 would give an offset of five rows.
    EXPECT_EQ (list.list.getViewport()->getViewPositionY(), Content::rowHeight * (current - 1));

    // A folded category stays folded in the next browser: five rows.
    e.presetCategoryExpanded["Factory"] = false;
    // The fold state is kept in the editor, not in the browser, so it has to survive this closing.
    closeBrowserAndWait();
    openBrowser();
    // The Factory heading stays and only its fifteen presets go: 20 - 15 = 5 rows, which is 148
    // px.
    EXPECT_EQ (e.presetCallout->getHeight(), 5 * 28 + 8);
}

TEST_F (EditorPresetBrowser, DeleteIsOfferedForUserPresetsOnly)
{
    // Saving through the processor also makes the preset active, so the editor opens on a user
    // preset.
    ASSERT_EQ (processor.saveUserPreset ("Mine"), PresetSaveError::saved);
    auto& e = open();
    EXPECT_TRUE (openBrowser().deleteEnabled);
    closeBrowserAndWait();

    ASSERT_TRUE (e.loadPresetByName ("Factory/Warm Hug"));
    // The active preset has changed since the last opening, so the flag is read from a new
    // browser.
    EXPECT_FALSE (openBrowser().deleteEnabled);
}

TEST_F (EditorPresetBrowser, ToggleClosesAndCannotReopenWithin220Ms)
{
    // The second closes just before the millisecond counter wraps and opens again just after.
    const std::pair<juce::uint32, juce::uint32> cases[] { { 1000u, 220u }, { 0xffffff00u, 300u } };
    // In the second case closing happens 256 ms before the wrap. 300 ms later the counter reads
    // 44, less than at closing, and only an unsigned difference still yields 300.
    for (const auto& [start, reopenAfter] : cases)
    {
        SCOPED_TRACE (start);
        clock.advance (start - clock.now());
        // The second pass keeps the editor of the first, because open() would replace it.
        auto& e = editor != nullptr ? *editor : open();

        openBrowser();
        e.togglePresetCallout();
        EXPECT_EQ (e.presetCallout.getComponent(), nullptr);

        clock.advance (219);
        // A refused toggle must not restart the wait: the first case opens just 1 ms after this
        // one, at 220 ms from the closing.
        e.togglePresetCallout();
        EXPECT_EQ (e.presetCallout.getComponent(), nullptr) << "too soon";

        clock.advance (reopenAfter - 219);
        e.togglePresetCallout();
        EXPECT_NE (e.presetCallout.getComponent(), nullptr);
        e.dismissPresetCallout();
        pumpMessages (20);
    }
}

TEST_F (EditorPresetBrowser, OpeningClosesTheStateMenu)
{
    auto& e = open();
    e.showStateContextMenuForSlot (0, e.stateAButton);
    // Without this the final null check would also pass if the menu had never opened.
    ASSERT_NE (stateMenu(), nullptr);

    openBrowser();
    EXPECT_EQ (e.stateMenuBox.getComponent(), nullptr);
}

TEST_F (EditorPresetBrowser, APresetSavedByAnotherInstanceShowsAtTheNextOpening)
{
    open();
    EXPECT_FALSE (openBrowser().allRows.empty());
    EXPECT_FALSE (browserKeys().contains ("User/From Two"));
    closeBrowserAndWait();

    {
        // A second processor writes to the same preset folder without telling the open editor. It
        // is gone before the browser reopens, so the new row can only come from the disk.
        KavroAudioProcessor second;
        ASSERT_EQ (second.saveUserPreset ("From Two"), PresetSaveError::saved);
    }
    openBrowser();
    EXPECT_TRUE (browserKeys().contains ("User/From Two"));
    closeBrowserAndWait();

    // The reverse case: a file removed behind the editor's back must drop out as well.
    ASSERT_TRUE (userFile ("From Two").deleteFile());
    openBrowser();
    EXPECT_FALSE (browserKeys().contains ("User/From Two"));
}

TEST_F (EditorPresetBrowser, ShowsEveryFolderInOrderThroughLinkLoops)
{
    for (auto* key : { "User/b", "User/A", "User/a10", "User/a9", "User/Bass", "User/bass", "Extra/z", "user/q", "Default",
                       "Loose", "User/.x" })
        placePreset (juce::String (key) + ".qor");
    namespace fs = std::filesystem;
    const fs::path root (store().presetRoot.getFullPathName().toStdString());
    // The relative target is resolved from the User folder and so points at the preset root, as
    // the absolute link in Extra does. Following either would list presets twice or never end.
    fs::create_directory_symlink ("..", root / "User" / "loop");
    fs::create_directory_symlink (root, root / "Extra" / "back");

    open();
    openBrowser();
    const auto keys = browserKeys();
    EXPECT_EQ (keys[0], "Factory/Default");
    // Eleven files were placed, and all but the loose Default add a row to the fifteen factory
    // ones.
    EXPECT_EQ (keys.size(), 15 + 10) << "the loose Default is stepped through, not shown";
    EXPECT_FALSE (keys.contains ("Default"));

    juce::StringArray after;
    for (int i = 15; i < keys.size(); ++i)
        after.add (keys[i]);
    // Numbers sort by value, so a9 precedes a10, and of two names that differ only in case the
    // capital comes first. The User folder follows the other folders, and the file outside any
    // folder is last.
    EXPECT_EQ (after, juce::StringArray ({ "Extra/z", "user/q", "User/.x", "User/A", "User/a9", "User/a10", "User/b",
                                           "User/Bass", "User/bass", "Loose" }));
}

TEST_F (EditorPresetBrowser, TheBarStaysLitWhileTheBrowserIsOpen)
{
    auto& e = open();
    openBrowser();
    for (auto* button : presetBar())
        EXPECT_TRUE (hoverLocked (*button));
    clock.advance (300);
    // One tick called by hand after 300 ms brings the fade to its end without waiting for a real
    // timer.
    QorUiTicker::getInstance().timerCallback();
    for (auto* button : presetBar())
        EXPECT_FLOAT_EQ (button->getHoverAmount(), 1.0f);

    e.dismissPresetCallout();
    for (auto* button : presetBar())
        EXPECT_FALSE (hoverLocked (*button));
}

TEST_F (EditorPresetBrowser, ABrowserDeletedByJuceReleasesTheBar)
{
    auto& e = open();
    openBrowser();
    // JUCE cancels modal components asynchronously, hence the wait below. The editor's own dismiss
    // call is not involved, yet the locks must go.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (pumpUntil ([&e] { return e.presetCallout.getComponent() == nullptr; }));
    for (auto* button : presetBar())
        EXPECT_FALSE (hoverLocked (*button));

    clock.advance (300);
    // If the editor still took the browser for open, this toggle would be spent on closing it.
    e.togglePresetCallout();
    EXPECT_NE (e.presetCallout.getComponent(), nullptr) << "a toggle opens it again";
}

TEST_F (EditorPresetBrowser, ARowLoadsItsPresetAndClosesTheBrowser)
{
    auto& e = open();
    auto& list = openBrowser();
    int row = 0;
    // Searched by key, since headings shift the row numbers; the Factory category must be unfolded
    // for the row to be found.
    while (list.visibleRows[(size_t) row].key != "Factory/Vintage Bass")
        ++row;

    list.listBoxItemClicked (row, mouseEvent (list, {}));
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Vintage Bass");
    EXPECT_EQ (shownName(), " Vintage Bass ");
    EXPECT_EQ (e.presetCallout.getComponent(), nullptr);
    EXPECT_TRUE (e.loadFlashOverlay.isVisible());
}

TEST_F (EditorPresetBrowser, TheSaveRowClosesTheBrowserAndAsksForAName)
{
    auto& e = open();
    auto& list = openBrowser();
    // The three action rows end the list and saving is the middle one, index 18 of 20.
    list.listBoxItemClicked ((int) list.visibleRows.size() - 2, mouseEvent (list, {}));
    EXPECT_EQ (e.presetCallout.getComponent(), nullptr);
    ASSERT_NE (dialog<QorDialog::PresetNameContent>(), nullptr);
    EXPECT_EQ (dialog<QorDialog::PresetNameContent>()->textEditor.getText(), "My Preset");
}
} // namespace
