// Saving and deleting user presets through the editor, with every dialog answered as its buttons
// would: the file written, the questions asked, the notices shown and what the slot then holds.
#include "EditorPresetFixture.h"
#include "presets/PresetKeys.h"

namespace
{
using namespace kavro::test;
using namespace kavro::test::editor;
using namespace kavro::test::ui;

// Starts the editor's save or delete flow, answers its dialogs in turn and compares the file on
// disk, the slot's key, the cached list and the name shown. A successful save writes the file,
// adds it to the list and then loads it, so a test can stop the flow at any of these stages. The
// helpers read the newest unanswered dialog, so a notice must be answered before the next question
// can be told from it. The texts here are shared by several notices.
const juce::String unusableName ("This preset name can't be used. Please choose another name.");
const juce::String notSaved ("We couldn't save your preset. Please try again.");
const juce::String notDeleted ("We couldn't delete this preset. Please try again.");

std::vector<float> trackedValues (KavroAudioProcessor& p)
{
    std::vector<float> values;
    // Host-side normalised values in the fixed order of the id list, so two snapshots can be
    // compared element by element.
    for (auto* id : trackedParamIds)
        values.push_back (parameter (p, id).getValue());
    return values;
}

class EditorPresetSave : public EditorPresetTest
{
protected:
    juce::String proposedName()
    {
        editor->doSavePreset();
        auto* nameDialog = dialog<QorDialog::PresetNameContent>();
        // The text is copied before Cancel is pressed, since the dialog may not outlive its
        // answer. The substitute text makes a missing dialog readable in the failure message.
        const auto name = nameDialog != nullptr ? nameDialog->textEditor.getText() : juce::String ("(no dialog)");
        if (nameDialog != nullptr)
            nameDialog->cancelButton.onClick();
        return name;
    }
};

TEST_F (EditorPresetSave, WritesThePresetFileAndLoadsIt)
{
    auto& e = open();
    // Planted in the state tree so that its absence from the file below means something.
    processor.apvts.state.setProperty ("isStateA", true, nullptr);
    setReal (processor, ParamIds::clampCeilDb, -3.5f);

    e.doSavePreset();
    auto* nameDialog = dialog<QorDialog::PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->titleLabel.getText(), "Save Preset");
    EXPECT_EQ (nameDialog->messageLabel.getText(), "Enter a name for the new preset");
    // Outer blanks and the extension, in any letter case, are dropped, which leaves Bytes as both
    // file name and key.
    saveAs ("  Bytes .QOR  ");

    const auto text = textOf (userFile ("Bytes"));
    // The exact layout is fixed here: CRLF line ends, an empty line after the declaration and two
    // spaces before each parameter.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KavroParams>\r\n  <PARAM id=\""));
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"clampCeilDb\" value=\"-3.5\"/>\r\n"));
    EXPECT_FALSE (text.contains ("isStateA"));
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Bytes");
    EXPECT_EQ (processor.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_EQ (shownName(), " Bytes ");
    EXPECT_TRUE (e.loadFlashOverlay.isVisible());
    EXPECT_EQ (question(), "") << "no notice";
    // findKey returns an empty string for an unknown key, so the list was updated by the save
    // itself, with no browser opened.
    EXPECT_NE (e.presetListCache.findKey ("User/Bytes"), "") << "the list knows it";
}

TEST_F (EditorPresetSave, ASavedPresetLoadsBackIdentically)
{
    auto& e = open();
    setReal (processor, ParamIds::inGainDb, 2.5f);
    setReal (processor, ParamIds::releaseMs, 333.0f);
    setReal (processor, ParamIds::tube, 1.0f);
    setReal (processor, ParamIds::safeLimiterMode, 2.0f);
    // Taken before saving, because the save loads the written file back and could already alter
    // the values.
    const auto saved = trackedValues (processor);
    saveThroughTheEditor ("Round Trip");

    ASSERT_TRUE (e.loadPresetByName ("Factory/Default"));
    // If the default preset happened to have the same values, the reload below would prove
    // nothing.
    ASSERT_NE (trackedValues (processor), saved);
    ASSERT_TRUE (e.loadPresetByName ("User/Round Trip"));
    EXPECT_EQ (trackedValues (processor), saved);
    // The button follows the restored value: mode 2 reads AGGRO.
    EXPECT_EQ (e.safeLimiterButton.getButtonText(), "AGGRO");
}

TEST_F (EditorPresetSave, ProposesTheActivePresetsName)
{
    auto& e = open();
    EXPECT_EQ (proposedName(), "My Preset");
    ASSERT_TRUE (e.loadPresetByName ("factory/DEFAULT"));
    // The default preset is recognised in any letter case, and its own name is not proposed.
    EXPECT_EQ (proposedName(), "My Preset");
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    EXPECT_EQ (proposedName(), "Drum Bus");
    // Saved past the editor, yet it becomes the active preset, so the next proposal must use its
    // name.
    ASSERT_EQ (processor.saveUserPreset ("Bass 1"), PresetSaveError::saved);
    EXPECT_EQ (proposedName(), "Bass 1");
    // The one file is Bass 1, written directly above; the four cancelled dialogs left none.
    EXPECT_EQ (userDir().getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "cancelling saves nothing";
}

TEST_F (EditorPresetSave, AnExistingNameIsOverwrittenOnlyWhenConfirmed)
{
    auto& e = open();
    setReal (processor, ParamIds::inGainDb, 1.0f);
    saveThroughTheEditor ("Mine");
    const auto before = contentOf (userFile ("Mine"));
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    // The state now differs from the file, so a write despite Cancel would change the bytes
    // compared below.
    setReal (processor, ParamIds::inGainDb, -7.0f);

    saveThroughTheEditor ("Mine");
    EXPECT_EQ (question(), "Overwrite Preset: \"Mine\" already exists. Overwrite it?");
    EXPECT_EQ (dialog<QorDialog::ConfirmContent>()->confirmButton.getButtonText(), "OVERWRITE");
    EXPECT_EQ (dialog<QorDialog::ConfirmContent>()->cancelButton.getButtonText(), "CANCEL");
    cancel();
    EXPECT_EQ (contentOf (userFile ("Mine")), before);
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Drum Bus");

    // Blanks and extension are removed before the check for an existing file, so this is Mine
    // again and the question comes.
    saveThroughTheEditor ("  Mine.qor ");
    confirm();
    // The edit made before the cancelled attempt is still there, and a whole number is written
    // with one decimal.
    EXPECT_TRUE (textOf (userFile ("Mine")).contains ("<PARAM id=\"inGainDb\" value=\"-7.0\"/>"));
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Mine");
    EXPECT_EQ (shownName(), " Mine ");
}

TEST_F (EditorPresetSave, AnotherLetterCaseIsAnotherPreset)
{
    open();
    saveThroughTheEditor ("Bass");
    saveThroughTheEditor ("bass");
    // The check for an existing preset compares case exactly; ignoring case would bring up a
    // question about Bass.
    EXPECT_EQ (question(), "") << "no overwrite question";
    EXPECT_TRUE (userFile ("Bass").existsAsFile());
    EXPECT_TRUE (userFile ("bass").existsAsFile());
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/bass");
}

TEST_F (EditorPresetSave, EveryRefusalAndFailureShowsItsNoticeAndKeepsTheOldFile)
{
    struct Row
    {
        const char* what;
        const char* typed;
        juce::String notice;
        // Sets up an obstacle on the disk before the save; left empty where the typed name alone
        // is the cause.
        std::function<void()> prepare;
    };

    const auto fileInUserFoldersPlace = [this] { putFileInUserFoldersPlace(); };
    const auto folderInTargetsPlace = [this] { putFolderInOldPresetsPlace(); };

    // The first four rows fail on the name, the last two on the file system, and the notice's
    // title tells them apart. The reserved name is a Windows device name.
    const Row rows[] {
        { "no name", "   ", "Invalid Name: Preset name cannot be empty.", {} },
        { "forbidden characters only", "\"*/:<>?\\|", "Invalid Name: " + unusableName, {} },
        { "reserved name", "con", "Invalid Name: " + unusableName, {} },
        { "name whose key never resolves", "a..b", "Invalid Name: " + unusableName, {} },
        { "file where the User folder belongs", "Mine", "Preset not saved: " + notSaved, fileInUserFoldersPlace },
        { "folder where the target belongs", "Mine", "Preset not saved: " + notSaved, folderInTargetsPlace },
    };

    auto& e = open();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Runs in every pass, so each row starts from the old preset and not from the obstacle of
        // the row before.
        startWithOldPreset();
        if (row.prepare)
            row.prepare();
        // Read after the obstacle is in place, so the comparison covers only what the save attempt
        // did.
        const auto before = oldPresetText();
        e.loadFlashOverlay.setVisible (false);

        saveThroughTheEditor (row.typed);
        EXPECT_EQ (question(), row.notice);
        EXPECT_FALSE (dialog<QorDialog::ConfirmContent>()->cancelButton.isVisible()) << "one button";
        // Without an answer this notice would still be open when the next row asks for its name.
        confirm();
        EXPECT_EQ (oldPresetText(), before);
        EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
        EXPECT_FALSE (e.loadFlashOverlay.isVisible());
    }
}

TEST_F (EditorPresetSave, APresetThatDoesNotLoadBackIsShownAsNotLoaded)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    e.loadFlashOverlay.setVisible (false);
    // The write will succeed and only loading it back will fail, which separates the two halves of
    // a save.
    makeStateUnreadableWhenSaved();

    saveThroughTheEditor ("Unreadable");
    EXPECT_EQ (question(), "Preset not loaded: We couldn't load this preset. Please try again.");
    EXPECT_TRUE (userFile ("Unreadable").existsAsFile());
    EXPECT_NE (e.presetListCache.findKey ("User/Unreadable"), "") << "the list knows the written file";
    // The slot keeps the preset it had, since the key changes only with a successful load.
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Drum Bus");
    EXPECT_EQ (shownName(), " Drum Bus ");
    EXPECT_FALSE (e.loadFlashOverlay.isVisible()) << "nothing is shown as loaded";
    // The notice was read but not answered, so it is closed here.
    e.closeAllDialogs();
}

TEST_F (EditorPresetSave, AStateThatCannotBeWrittenIsASaveFailure)
{
    auto& e = open();
    // A copy is kept because the state is about to be replaced by an invalid tree, which leaves
    // nothing to write.
    const auto state = processor.apvts.copyState();
    processor.apvts.state = juce::ValueTree();
    saveThroughTheEditor ("Mine");
    // This title differs from the one used when the file itself cannot be written.
    EXPECT_EQ (question(), "Save Failed: " + notSaved);
    // Put back before the remaining checks and the teardown, which run on a processor with a valid
    // state again.
    processor.apvts.replaceState (state);
    EXPECT_FALSE (userFile ("Mine").exists());
    EXPECT_EQ (shownName(), " Default ");
    e.closeAllDialogs();
}

class EditorPresetDelete : public EditorPresetTest
{
};

TEST_F (EditorPresetDelete, DecisionTable)
{
    struct Row
    {
        const char* what;
        const char* activeKey;
        const char* fileToPlace; // relative to the presets folder; nullptr: none
        bool asked;              // the confirmation comes; it is answered with Delete
        bool fileGone;
        const char* keyAfter;
        juce::String notice;
    };

    const auto askAbout = [] (const juce::String& name)
    { return "Delete Preset: Are you sure you want to permanently delete\n\"" + name + "\"?"; };

    // Only user keys and bare keys lead to the question; other folders are refused like factory
    // presets. A user file that is already missing counts as deleted, so the slot falls back to
    // the default. That also covers User/bass beside Bass.qor, where the file in the other case
    // must stay. If the deletion fails, the slot keeps its key.
    const Row rows[] {
        { "a user preset", "User/Gone", "User/Gone.qor", true, true, "Factory/Default", "" },
        { "a user preset already removed", "User/Vanished", nullptr, true, true, "Factory/Default", "" },
        { "a key whose file exists only in other letter case", "User/bass", "User/Bass.qor", true, false,
          "Factory/Default", "" },
        { "a factory preset", "Factory/Drum Bus", nullptr, false, false, "Factory/Drum Bus",
          "Delete Preset: Factory presets cannot be deleted." },
        { "another folder's preset", "Extra/z", "Extra/z.qor", false, false, "Extra/z",
          "Delete Preset: Factory presets cannot be deleted." },
        { "a bare key in the presets folder", "Loose", "Loose.qor", true, false, "Loose", "Delete Preset: " + notDeleted },
        { "a key that does not resolve", "User/a:b", nullptr, true, false, "User/a:b", "Delete Preset: " + notDeleted },
        { "no key", "", nullptr, false, false, "", "Delete Preset: No preset selected. Select a preset to delete." },
    };

    auto& e = open();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto file = row.fileToPlace != nullptr ? placePreset (row.fileToPlace) : juce::File();
        const auto bytesBefore = textOf (file);
        // The file was placed behind the editor's back, so its list has to be read again.
        e.rebuildPresetListCache();
        // The key is written directly instead of loading it, because some rows name presets that
        // cannot be loaded.
        processor.getStateSlots().setSlotPresetPath (0, row.activeKey);
        processor.getStateSlots().setSlotPresetPath (1, "User/Other");

        e.confirmAndDeleteCurrent();
        if (row.asked)
        {
            EXPECT_EQ (question(), askAbout (presetDisplayName (row.activeKey)));
            EXPECT_EQ (dialog<QorDialog::ConfirmContent>()->confirmButton.getButtonText(), "DELETE");
            EXPECT_EQ (dialog<QorDialog::ConfirmContent>()->cancelButton.getButtonText(), "CANCEL");
            confirm();
        }

        // The question has been answered by now, so this reads the notice that followed, or an
        // empty string if there was none.
        EXPECT_EQ (question(), row.notice);
        if (question().isNotEmpty())
            confirm();
        // A default File means that the row placed nothing, so there is no file to check.
        if (file != juce::File())
        {
            EXPECT_EQ (file.exists(), ! row.fileGone);
            if (! row.fileGone)
            {
                EXPECT_EQ (textOf (file), bytesBefore);
            }
        }
        EXPECT_EQ (processor.getSlotPresetPath (0), row.keyAfter);
        EXPECT_EQ (processor.getSlotPresetPath (1), "User/Other") << "the other slot keeps its key";
        // The label is checked only where the slot fell back to the default preset.
        if (juce::String (row.keyAfter) == "Factory/Default")
        {
            EXPECT_EQ (shownName(), " Default ");
        }
    }
}

TEST_F (EditorPresetDelete, ADeletedPresetLeavesTheBrowser)
{
    auto& e = open();
    saveThroughTheEditor ("Short Lived");
    EXPECT_TRUE (e.presetListCache.findKey ("User/Short Lived").isNotEmpty());

    e.confirmAndDeleteCurrent();
    confirm();
    EXPECT_FALSE (userFile ("Short Lived").exists());
    EXPECT_TRUE (e.presetListCache.findKey ("User/Short Lived").isEmpty());
    e.togglePresetCallout();
    EXPECT_FALSE (browserKeys().contains ("User/Short Lived"));
    // An unopened browser would give an empty key list and satisfy the check above, so this shows
    // that the list was really read.
    EXPECT_TRUE (browserKeys().contains ("Factory/Default"));
}

TEST_F (EditorPresetDelete, CancelDeletesNothing)
{
    auto& e = open();
    saveThroughTheEditor ("Kept");
    e.confirmAndDeleteCurrent();
    cancel();
    EXPECT_TRUE (userFile ("Kept").existsAsFile());
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Kept");
    // Cancelling ends the flow quietly, with no further notice.
    EXPECT_EQ (question(), "");
}

TEST_F (EditorPresetDelete, ASlotSwitchDuringTheQuestionDeletesTheNamedPresetOnly)
{
    auto& e = open();
    saveThroughTheEditor ("Named");
    e.confirmAndDeleteCurrent();

    // The question about Named is still open while the active slot and its preset change.
    processor.selectSlotB();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    const auto soundOfB = trackedValues (processor);
    // The answer applies to the preset named in the question, not to the one that is active by
    // now.
    confirm();

    EXPECT_FALSE (userFile ("Named").exists());
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Drum Bus");
    EXPECT_EQ (trackedValues (processor), soundOfB);
    // The fallback to the default does not reach the inactive slot: A keeps its key although the
    // file is gone, and B keeps its preset and values.
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Named");
    EXPECT_EQ (shownName(), " Drum Bus ");
    EXPECT_EQ (question(), "");
}
} // namespace
