// Saving the live state as a user preset from the processor: the file, the one target that the
// overwrite question and the write share, and every failure code with the old file surviving.
#include "ChildProcess.h"
#include "ProcessorPresetFixture.h"
#include "presets/PresetFile.h"
#include "presets/PresetNames.h"
#include "presets/UserPresetSave.h"

using namespace kavro::test;

namespace
{
// The values come back in the order of trackedParamIds, so two snapshots can be compared as whole
// vectors.
std::vector<float> trackedValues (KavroAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* id : trackedParamIds)
        values.push_back (parameter (p, id).getValue());
    return values;
}

// Only the gain varies between callers; the other six values are fixed. The round trip test needs
// the result to differ from Factory/Default.
void setSound (KavroAudioProcessor& p, float gainDb)
{
    setReal (p, "inGainDb", gainDb);
    setReal (p, "clampCeilDb", -4.25f);
    setReal (p, "releaseMs", 333.0f);
    setReal (p, "inputHpf", 80.0f);
    setReal (p, "tube", 1.0f);
    setReal (p, "mode", 1.0f);
    setReal (p, "safeLimiterMode", 2.0f);
}
} // namespace

// The empty subclass only gives these tests a suite name of their own. Emptying the User folder
// around each test is done by ProcessorPresetTest.
class UserPresetSave : public ProcessorPresetTest
{
};

TEST_F (UserPresetSave, WritesTheFileFormUnderTheCleanName)
{
    // This puts a property on the state's root, so that the check below that "isStateA" is absent
    // from the file has something to leave out.
    processor.apvts.state.setProperty ("isStateA", true, nullptr);
    setReal (processor, "clampCeilDb", -3.5f);

    // The outer spaces, the extension in capitals and the space before it are all dropped, so the
    // file is "Bytes.qor" and the slot's path "User/Bytes".
    ASSERT_EQ (processor.saveUserPreset ("  Bytes .QOR  "), PresetSaveError::saved);
    const auto text = textOf (userFile ("Bytes"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KavroParams>\r\n  <PARAM id=\""));
    EXPECT_TRUE (text.endsWith ("\"/>\r\n</KavroParams>\r\n"));
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"clampCeilDb\" value=\"-3.5\"/>\r\n"));
    EXPECT_FALSE (text.contains ("isStateA"));
    // With each CRLF pair taken out, any CR or LF that remains stood alone; -1 means none was
    // found.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends in CRLF";

    const auto lines = juce::StringArray::fromLines (text);
    for (int i = 3; i < lines.size() - 2; ++i)
        EXPECT_TRUE (lines[i].startsWith ("  <PARAM id=\"")) << lines[i];
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Bytes");
    EXPECT_EQ (processor.getStateSlots().getDirtyMask (0), 0u);
}

TEST_F (UserPresetSave, ASavedPresetLoadsBackIdentically)
{
    setSound (processor, 2.5f);
    const auto saved = trackedValues (processor);
    ASSERT_EQ (processor.saveUserPreset ("Round Trip"), PresetSaveError::saved);
    const auto bytes = contentOf (userFile ("Round Trip"));

    ASSERT_TRUE (processor.loadPreset ("Factory/Default"));
    // If the default preset had the same values, the reload below would pass even if it changed
    // nothing.
    ASSERT_NE (trackedValues (processor), saved);
    ASSERT_TRUE (processor.loadPreset ("User/Round Trip"));
    EXPECT_EQ (trackedValues (processor), saved);

    // Saving the loaded preset again writes the same bytes.
    ASSERT_EQ (processor.saveUserPreset ("Round Trip"), PresetSaveError::saved);
    EXPECT_EQ (contentOf (userFile ("Round Trip")), bytes);
}

TEST_F (UserPresetSave, OverwritingReplacesTheFileAndLoadsIt)
{
    setReal (processor, "inGainDb", 1.0f);
    ASSERT_FALSE (userPresetExists (store(), "Mine"));
    ASSERT_EQ (processor.saveUserPreset ("Mine"), PresetSaveError::saved);
    EXPECT_TRUE (userPresetExists (store(), "Mine"));

    // The second save comes from slot B over the file that slot A saved. It must set slot B's path
    // and clear its dirty mask, while slot A goes on naming the same preset.
    processor.selectSlotB();
    endSuppression (processor);
    setReal (processor, "inGainDb", -7.0f);
    ASSERT_NE (processor.getStateSlots().getDirtyMask (1), 0u);
    ASSERT_EQ (processor.saveUserPreset ("Mine"), PresetSaveError::saved);

    EXPECT_TRUE (textOf (userFile ("Mine")).contains ("<PARAM id=\"inGainDb\" value=\"-7.0\"/>"));
    // The count takes in folders and hidden files, so a temporary file left beside the preset
    // would make it 2.
    EXPECT_EQ (userDir().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Mine");
    EXPECT_EQ (processor.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Mine");
}

TEST_F (UserPresetSave, LetterCaseMakesAnotherPreset)
{
    // Gains of 3 and -3 tell the two files apart when they are loaded back. Two files can exist
    // only where the file system distinguishes letter case.
    setReal (processor, "inGainDb", 3.0f);
    ASSERT_EQ (processor.saveUserPreset ("Bass"), PresetSaveError::saved);
    const auto upper = contentOf (userFile ("Bass"));

    setReal (processor, "inGainDb", -3.0f);
    EXPECT_FALSE (userPresetExists (store(), "bass")) << "no overwrite question for another letter case";
    ASSERT_EQ (processor.saveUserPreset ("bass"), PresetSaveError::saved);

    EXPECT_EQ (userDir().getNumberOfChildFiles (juce::File::findFiles, "*"), 2);
    EXPECT_EQ (contentOf (userFile ("Bass")), upper);
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/bass");
    ASSERT_TRUE (processor.loadPreset ("User/Bass"));
    EXPECT_EQ (realValue (processor, "inGainDb"), 3.0f);
    ASSERT_TRUE (processor.loadPreset ("User/bass"));
    EXPECT_EQ (realValue (processor, "inGainDb"), -3.0f);
}

TEST_F (UserPresetSave, TheQuestionAndTheWriteShareOneTarget)
{
    // A leading '~' is part of the name, not the home folder.
    EXPECT_EQ (userPresetTarget (store(), "~x").getFullPathName(), userDir().getFullPathName() + "/~x.qor");
    ASSERT_EQ (processor.saveUserPreset ("~x"), PresetSaveError::saved);
    EXPECT_TRUE (userFile ("~x").existsAsFile());
    EXPECT_TRUE (userPresetExists (store(), "~x"));
    EXPECT_FALSE (home.getChildFile ("x.qor").exists());
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/~x");
    EXPECT_TRUE (processor.loadPreset ("User/~x"));

    // "x.qor.qor" cleans to "x": the question and the write both mean x.
    juce::String clean, error;
    ASSERT_TRUE (sanitisePresetName ("x.qor.qor", clean, error));
    EXPECT_EQ (userPresetTarget (store(), clean), userFile ("x"));
    // A name that is not already in its clean form is refused here, not cleaned a second time: the
    // target is an empty File and nothing is written. Callers therefore have to pass the result of
    // sanitisePresetName, as with "x" above.
    for (auto* unclean : { "x.qor", "x.QOR", " x", "x.", "a/b", "con", "", "a..b" })
    {
        juce::String key;
        EXPECT_EQ (userPresetTarget (store(), unclean), juce::File()) << unclean;
        EXPECT_EQ (writeUserPresetFile (store(), unclean, key), PresetSaveError::invalidTarget) << unclean;
    }
    // The single entry is "~x.qor": "x" was only asked about, and the refused names left nothing
    // behind.
    EXPECT_EQ (userDir().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A folder in the target's place is not a preset to overwrite.
    ASSERT_TRUE (userFile ("Folder").createDirectory());
    EXPECT_FALSE (userPresetExists (store(), "Folder"));
}

TEST_F (UserPresetSave, EveryFailureKeepsTheOldFileAndShowsItsNotice)
{
    // Each row is one way for a save to fail, with the code and notice title it must give. An
    // empty function means that the step is skipped.
    struct Row
    {
        const char* what;
        const char* name;
        PresetSaveError code;
        const char* title;
        // Runs in this process after the old preset is written and before the snapshots, so what
        // it puts in place counts as the old state.
        std::function<void()> prepare;
        std::function<bool()> restrictChild; // run in a child process when set
    };

    const auto folderInTargetsPlace = [this] { putFolderInOldPresetsPlace(); };
    const auto fileInUserFoldersPlace = [this] { putFileInUserFoldersPlace(); };
    // Mode 0555 does not stop root from creating files, so this row also gives up its privileges
    // in the child. The parent folders are opened too, or the unprivileged user could not reach
    // the User folder.
    const auto readOnlyUserFolder = [this] { openToEveryone (userDir(), 0555); };
    // The state is emptied in the child process only, so this process keeps its own. Returning
    // true lets the save go ahead.
    const auto noState = [this] { processor.apvts.state = juce::ValueTree(); return true; };

    // The limit of 64 is below the size of any preset: the declaration, blank line and opening tag
    // take 57 bytes, and the first PARAM line passes 64.
    const Row rows[] {
        { "reserved name", "con", PresetSaveError::invalidTarget, "Invalid Name", {}, {} },
        { "name whose key never resolves", "a..b", PresetSaveError::invalidTarget, "Invalid Name", {}, {} },
        { "file where the User folder belongs", "Mine", PresetSaveError::folderUnavailable, "Preset not saved", fileInUserFoldersPlace, {} },
        { "read-only User folder", "Mine", PresetSaveError::noWriteAccess, "Preset not saved", readOnlyUserFolder, becomeUnprivileged },
        { "no file can be opened", "Mine", PresetSaveError::cannotOpenTemporary, "Preset not saved", {}, limitOpenFiles },
        { "full disk", "Mine", PresetSaveError::writeFailed, "Preset not saved", {}, [] { return limitFileSize (64); } },
        { "folder where the target belongs", "Mine", PresetSaveError::replaceFailed, "Preset not saved", folderInTargetsPlace, {} },
        { "no parameter state", "Mine", PresetSaveError::stateUnavailable, "Save Failed", {}, noState },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Access is restored first because the read-only row leaves the folder at 0555, where the
        // next row could not delete or create files unless run as root.
        makeWritable (userDir());
        startWithOldPreset();
        if (row.prepare)
            row.prepare();
        // Taken after the preparation, so for the row with a file in the User folder's place this
        // is that file's own text, "not a folder".
        const auto before = oldPresetText();
        const auto folderBefore = userDir().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size();

        const auto save = [&] { return (int) processor.saveUserPreset (row.name); };
        // Limits and dropped privileges last as long as their process, so those rows save in a
        // child and hand the code back as a number. A result of 100 means that the restriction
        // could not be set up and no save was tried.
        const auto code = row.restrictChild ? runInChild ([&] { return row.restrictChild() ? save() : 100; }) : save();

        EXPECT_EQ (code, (int) row.code);
        EXPECT_EQ (presetSaveNotice ((PresetSaveError) code).title, row.title);
        EXPECT_EQ (presetSaveNotice ((PresetSaveError) code).message,
                   row.code == PresetSaveError::invalidTarget ? "This preset name can't be used. Please choose another name."
                                                              : "We couldn't save your preset. Please try again.");
        EXPECT_EQ (oldPresetText(), before);
        // The search is recursive, so it notices both a leftover temporary file and the loss of
        // the file inside the folder that stands in the preset's place.
        EXPECT_EQ (userDir().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), folderBefore);
        EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    }
    makeWritable (userDir());
}

TEST_F (UserPresetSave, AWrittenPresetThatDoesNotLoadBackIsReportedAndTheSlotKeepsItsPreset)
{
    ASSERT_TRUE (processor.loadPreset ("Factory/Drum Bus"));
    setReal (processor, "inGainDb", 3.0f);
    const auto soundBefore = trackedValues (processor);
    const auto maskBefore = processor.getStateSlots().getDirtyMask (0);
    // This has to follow the load and the snapshots. It adds a PARAM with an unknown id to the
    // live state, which the save writes out and the load after it refuses.
    makeStateUnreadableWhenSaved();

    const auto result = processor.saveUserPreset ("Unreadable");
    // Unlike the failures above, the new file stays on disk here; only the slot's path, sound and
    // dirty mask remain as they were.
    EXPECT_EQ (result, PresetSaveError::savedNotLoaded);
    EXPECT_TRUE (userFile ("Unreadable").existsAsFile());
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Drum Bus");
    EXPECT_EQ (trackedValues (processor), soundBefore);
    EXPECT_EQ (processor.getStateSlots().getDirtyMask (0), maskBefore);
    EXPECT_EQ (presetSaveNotice (result).title, "Preset not loaded");
    EXPECT_EQ (presetSaveNotice (result).message, "We couldn't load this preset. Please try again.");
}

TEST (PresetSaveNotice, SavedShowsNothing)
{
    EXPECT_TRUE (presetSaveNotice (PresetSaveError::saved).isEmpty());
}
