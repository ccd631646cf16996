// Deleting the preset a confirmation named: what is removed, what is refused, and when the active
// slot falls back to the default preset.
#include "ProcessorPresetFixture.h"
#include "presets/PresetDelete.h"
#include "presets/PresetFile.h"

using namespace kavro::test;

namespace
{
// Calls deletePreset on the processor and checks four things together: the result, the notice
// built from it, the file on disk and the keys and sound of the slots. The table covers the choice
// between deleting and refusing while the active slot holds the named key. The tests after it
// cover an active slot that holds another preset, names that differ only in letter case, and a
// fallback that finds no default preset.
const juce::String deleteFailed ("We couldn't delete this preset. Please try again.");
} // namespace

class PresetDelete : public ProcessorPresetTest
{
};

// One processor serves all rows, so both slot keys and the input gain are set again before each
// delete.
TEST_F (PresetDelete, DecisionTable)
{
    struct Row
    {
        const char* what;
        const char* key;
        const char* fileToPlace; // relative to the presets folder; nullptr: none
        PresetDeleteResult result;
        // Checked only for rows that place a file; with nullptr above it has no effect.
        bool fileGone;
        const char* title;
        const char* message;
    };

    // A user preset whose file is not there counts as deleted. That is why "User/bass" succeeds
    // while User/Bass.qor stays: the other letter case is another preset. A bare key reaches into
    // the User folder, so "Bare" is deleted, but "Loose", whose file lies directly in the presets
    // folder, fails. The messages point into deleteFailed, which outlives the table.
    const Row rows[] {
        { "a user preset", "User/Gone", "User/Gone.qor", PresetDeleteResult::deleted, true, "", "" },
        { "a user preset named with a tilde", " User/~tilde ", "User/~tilde.qor", PresetDeleteResult::deleted, true, "", "" },
        { "a user preset already removed", "User/Vanished", nullptr, PresetDeleteResult::deleted, true, "", "" },
        { "a removed preset named with a tilde", "User/~vanished", nullptr, PresetDeleteResult::deleted, true, "", "" },
        { "a bare key of a user preset", "Bare", "User/Bare.qor", PresetDeleteResult::deleted, true, "", "" },
        { "a key whose file exists only in other letter case", "User/bass", "User/Bass.qor", PresetDeleteResult::deleted,
          false, "", "" },
        { "no key", "  ", nullptr, PresetDeleteResult::notSelected, true, "Delete Preset",
          "No preset selected. Select a preset to delete." },
        { "a factory preset", "Factory/Drum Bus", nullptr, PresetDeleteResult::factoryPreset, false, "Delete Preset",
          "Factory presets cannot be deleted." },
        { "another folder's preset", "Extra/z", "Extra/z.qor", PresetDeleteResult::factoryPreset, false, "Delete Preset",
          "Factory presets cannot be deleted." },
        { "a bare key in the presets folder", "Loose", "Loose.qor", PresetDeleteResult::failed, false, "Delete Preset",
          deleteFailed.toRawUTF8() },
        { "a key that does not resolve", "User/a:b", nullptr, PresetDeleteResult::failed, true, "Delete Preset",
          deleteFailed.toRawUTF8() },
        { "a key that climbs out", "User/../Factory/Drum Bus", nullptr, PresetDeleteResult::failed, false, "Delete Preset",
          deleteFailed.toRawUTF8() },
        { "a folder", "User/Folder", nullptr, PresetDeleteResult::failed, false, "Delete Preset", deleteFailed.toRawUTF8() },
    };

    ASSERT_TRUE (userFile ("Folder").createDirectory());
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto file = row.fileToPlace != nullptr ? placePreset (row.fileToPlace) : juce::File();
        // Read before the delete, so that a refusal is shown to leave the content alone and not
        // only the name.
        const auto bytesBefore = textOf (file);
        // Both slots name the preset, but slot 0 is the active one: it alone may fall back, and
        // slot 1 has to keep its key even when the file is gone.
        processor.getStateSlots().setSlotPresetPath (0, row.key);
        processor.getStateSlots().setSlotPresetPath (1, row.key);
        // Tells the outcomes apart: loading the default preset brings the gain back to 0, and a
        // refusal leaves it at 4.
        setReal (processor, "inGainDb", 4.0f);

        const auto result = processor.deletePreset (row.key);
        EXPECT_EQ ((int) result, (int) row.result);
        EXPECT_EQ (presetDeleteNotice (result).title, row.title);
        EXPECT_EQ (presetDeleteNotice (result).message, row.message);
        if (file != juce::File())
        {
            EXPECT_EQ (file.exists(), ! row.fileGone);
            if (! row.fileGone)
            {
                EXPECT_EQ (textOf (file), bytesBefore);
            }
        }

        const auto fellBack = result == PresetDeleteResult::deleted;
        EXPECT_EQ (processor.getSlotPresetPath (0), fellBack ? juce::String ("Factory/Default") : juce::String (row.key));
        EXPECT_EQ (realValue (processor, "inGainDb"), fellBack ? 0.0f : 4.0f);
        EXPECT_EQ (processor.getSlotPresetPath (1), row.key) << "the other slot keeps its key";
    }

    // The rows for these two place no file, so the loop does not check that they survive.
    EXPECT_TRUE (userFile ("Folder").isDirectory());
    EXPECT_TRUE (store().factoryDir.getChildFile ("Drum Bus.qor").existsAsFile());
}

// Saving made "User/Named" slot A's key, and slot B then loads another preset. The delete removes
// the file but leaves both slots as they are, so slot A goes on naming a preset that no longer
// exists.
TEST_F (PresetDelete, ASlotSwitchDuringTheConfirmationKeepsTheNewSlot)
{
    ASSERT_EQ (processor.saveUserPreset ("Named"), PresetSaveError::saved);
    processor.selectSlotB();
    ASSERT_TRUE (processor.loadPreset ("Factory/Drum Bus"));
    // Read from the processor instead of written as a number, so the test does not depend on what
    // the factory preset contains.
    const auto soundOfB = realValue (processor, "clampCeilDb");

    EXPECT_EQ (processor.deletePreset ("User/Named"), PresetDeleteResult::deletedSlotKept);
    EXPECT_TRUE (presetDeleteNotice (PresetDeleteResult::deletedSlotKept).isEmpty());
    EXPECT_FALSE (userFile ("Named").exists());
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Drum Bus");
    EXPECT_EQ (realValue (processor, "clampCeilDb"), soundOfB);
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Named");
}

TEST_F (PresetDelete, OnlyTheNamedKeyIsRemoved)
{
    ASSERT_EQ (processor.saveUserPreset ("Bass"), PresetSaveError::saved);
    ASSERT_EQ (processor.saveUserPreset ("bass"), PresetSaveError::saved);
    ASSERT_EQ (processor.saveUserPreset ("Bass 1"), PresetSaveError::saved);

    // Each save made its preset the active one, so the slot now holds "User/Bass 1" and the delete
    // of "User/bass" causes no fallback.
    EXPECT_EQ (processor.deletePreset ("User/bass"), PresetDeleteResult::deletedSlotKept);
    // This and the next check can both hold only where the file system tells letter case apart;
    // elsewhere the two names find the same file.
    EXPECT_FALSE (userFile ("bass").exists());
    EXPECT_TRUE (userFile ("Bass").existsAsFile());
    EXPECT_TRUE (userFile ("Bass 1").existsAsFile());
}

// The saved preset is active, so its delete has to fall back, and the default file has just been
// removed. The user's file is gone all the same: a failed fallback does not undo the delete, it
// only changes the result and the notice.
TEST_F (PresetDelete, AMissingDefaultPresetIsReported)
{
    ASSERT_EQ (processor.saveUserPreset ("Last"), PresetSaveError::saved);
    ASSERT_TRUE (store().factoryDir.getChildFile ("Default.qor").deleteFile());

    const auto result = processor.deletePreset ("User/Last");
    EXPECT_EQ (result, PresetDeleteResult::defaultNotLoaded);
    EXPECT_EQ (presetDeleteNotice (result).title, "Preset not loaded");
    EXPECT_FALSE (userFile ("Last").exists());
}
