// Previous and next through the editor: "<", ">" and Shift with the arrow keys, on the presets on disk.
#include "EditorPresetFixture.h"
#include "editor/EditorCommands.h"
#include "presets/PresetOrder.h"

namespace
{
using namespace kavro::test;
using namespace kavro::test::editor;
using namespace EditorCommands;

// Steps with the editor's own command messages and compares the active key with a list the fixture
// builds for itself.
class EditorStepping : public EditorPresetTest
{
protected:
    juce::String activeKey() { return processor.getStateSlots().getActivePresetKey(); }

    // Builds a fresh list from the store on each call, so the expected order covers what is on
    // disk at that moment; a test that saves presets has to call this after the saves.
    std::vector<juce::String> orderedKeys()
    {
        PresetListCache list;
        list.rebuild (&store());
        return getOrderedPresetKeys (list.getEntries());
    }

    void next() { editor->handleCommandMessage (commandNextPreset); }
    void previous() { editor->handleCommandMessage (commandPreviousPreset); }

    // Answers the notice of a preset that did not load.
    void dismissNotice()
    {
        // A wrong text fails the test without ending it, and confirm() runs only while a confirm
        // dialog is up, so a missing notice shows as a plain failure.
        EXPECT_EQ (question(), "Preset not loaded: We couldn't load this preset. Please try again.");
        if (dialog<QorDialog::ConfirmContent>() != nullptr)
            confirm();
    }
};

TEST_F (EditorStepping, WrapsAtBothEnds)
{
    auto& e = open();
    const auto keys = orderedKeys();
    ASSERT_GT (keys.size(), 2u);
    ASSERT_EQ (activeKey(), keys.front());

    previous();
    EXPECT_EQ (activeKey(), keys.back()) << "from the first to the last";
    EXPECT_EQ (e.clickFlashOverlay.getBounds(), e.prevPresetButton.getBounds()) << "as a click on <";
    next();
    EXPECT_EQ (activeKey(), keys.front()) << "from the last to the first";
    next();
    EXPECT_EQ (activeKey(), keys[1]);
    EXPECT_EQ (e.clickFlashOverlay.getBounds(), e.nextPresetButton.getBounds());
    EXPECT_EQ (shownName(), " " + keys[1].fromLastOccurrenceOf ("/", false, false) + " ");

    e.buttonClicked (&e.prevPresetButton);
    EXPECT_EQ (activeKey(), keys.front()) << "the buttons step the same way";
}

TEST_F (EditorStepping, BassAndBassAreTwoSteps)
{
    ASSERT_EQ (processor.saveUserPreset ("Bass"), PresetSaveError::saved);
    ASSERT_EQ (processor.saveUserPreset ("bass"), PresetSaveError::saved);
    open();
    const auto keys = orderedKeys();
    // The search is case-sensitive, so it can't stop at "User/Bass"; that key has to sit directly
    // before this one.
    const auto bass = std::find (keys.begin(), keys.end(), "User/bass");
    ASSERT_NE (bass, keys.end());
    ASSERT_EQ (*(bass - 1), "User/Bass");

    previous();
    EXPECT_EQ (activeKey(), "User/Bass");
    next();
    EXPECT_EQ (activeKey(), "User/bass");
    next();
    EXPECT_EQ (activeKey(), bass + 1 == keys.end() ? keys.front() : *(bass + 1)) << "on from the exact key";
}

TEST_F (EditorStepping, AnUnreadablePresetMidListIsPassed)
{
    for (auto* name : { "A", "C" })
        ASSERT_EQ (processor.saveUserPreset (name), PresetSaveError::saved);
    // The root element is never closed. Writing the file directly goes round the save code and
    // leaves a preset that is listed but fails to load.
    ASSERT_TRUE (userFile ("B").replaceWithText ("<KavroParams><PARAM id=\"inGainDb\" value=\"nonsense\"/>"));
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("User/A"));

    next();
    // A failed load keeps the active key, but the stepping position still moves to B, so the next
    // step goes on to C instead of trying B again. Going back works the same way.
    EXPECT_EQ (activeKey(), "User/A") << "B does not load";
    dismissNotice();
    next();
    EXPECT_EQ (activeKey(), "User/C") << "the next step passes B";

    previous();
    EXPECT_EQ (activeKey(), "User/C");
    dismissNotice();
    previous();
    EXPECT_EQ (activeKey(), "User/A");
}

TEST_F (EditorStepping, APresetSavedByAnotherInstanceIsSteppedTo)
{
    ASSERT_EQ (processor.saveUserPreset ("A"), PresetSaveError::saved);
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("User/A"));
    // Written after the editor has opened and loaded A, so the step finds B only if the list is
    // brought up to date. The text is a factory preset's, so that B loads.
    ASSERT_TRUE (userFile ("B").replaceWithText (textOf (store().factoryDir.getChildFile ("Drum Bus.qor"))));

    next();
    EXPECT_EQ (activeKey(), "User/B");
}

TEST_F (EditorStepping, AKeyNotListedStepsAsTheFirst)
{
    open();
    const auto keys = orderedKeys();
    // The unknown key counts as index 0, so one step forward lands on index 1.
    processor.getStateSlots().setSlotPresetPath (0, "User/Gone");
    next();
    EXPECT_EQ (activeKey(), keys[1]);
}

// Only the default preset on disk: both directions load it again.
TEST_F (EditorStepping, WithOnePresetBothReloadIt)
{
    const auto factory = store().factoryDir;
    const auto aside = store().presetRoot.getSiblingFile ("Factory-aside");
    ASSERT_TRUE (factory.moveFileTo (aside));
    // Declared once the move has worked, so its destructor puts the real folder back even when a
    // later ASSERT returns early. The temporary folder is deleted first to clear the path for the
    // move.
    struct Restore
    {
        juce::File factory, aside;
        ~Restore()
        {
            factory.deleteRecursively();
            aside.moveFileTo (factory);
        }
    } restore { factory, aside };
    ASSERT_TRUE (factory.createDirectory());
    ASSERT_TRUE (aside.getChildFile ("Default.qor").copyFileTo (factory.getChildFile ("Default.qor")));

    auto& e = open();
    ASSERT_EQ (orderedKeys(), std::vector<juce::String> { "Factory/Default" });
    for (const bool forwards : { true, false })
    {
        // The active key is the same before and after, so it can't show a reload. Hiding the flash
        // by hand before each step makes its return the proof.
        e.loadFlashOverlay.setVisible (false);
        forwards ? next() : previous();
        EXPECT_EQ (activeKey(), "Factory/Default");
        EXPECT_TRUE (e.loadFlashOverlay.isVisible()) << "loaded again";
    }
}
} // namespace
