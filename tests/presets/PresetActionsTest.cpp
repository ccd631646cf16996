// The processor's preset load and save: one call each, under the state lock, into the active slot.
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "processor/KavroAudioProcessor.h"
#include "processor/StateTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace kavro::test;

namespace
{
// Drives loadPreset and saveUserPreset on a real KavroAudioProcessor and checks what each leaves
// behind in both slots: live values, stored key, starting point and dirty mask. Slot A is index 0
// and slot B index 1. Most tests end dirty suppression before they edit a parameter, and take
// their snapshot or attach their gesture log after the edits, so that only the load under test can
// account for a difference.
int indexOf (KavroAudioProcessor& p, const char* id)
{
    return p.apvts.getParameter (id)->getParameterIndex();
}

// Everything a load may change, and the count of state changes sent.
struct LoadSnapshot : SlotsAndValues
{
    // Shows changes that the values alone would hide: a load that altered something and put it
    // back would leave equal values but a higher count.
    int stateChanges;

    explicit LoadSnapshot (KavroAudioProcessor& p)
        : SlotsAndValues (p), stateChanges (p.getStateSlots().getStateChangeCounter()) {}

    bool operator== (const LoadSnapshot& o) const
    {
        return SlotsAndValues::operator== (o) && stateChanges == o.stateChanges;
    }
};
} // namespace

// The edit makes slot B dirty before the load, so the zero mask checked afterwards is the load's
// doing and not the initial state.
TEST (PresetLoad, LoadsIntoTheActiveSlotWithItsKeyAndStartingPoint)
{
    KavroAudioProcessor p;
    p.selectSlotB();
    p.getStateSlots().endDirtySuppression();
    setReal (p, "outGainDb", 4.0f);
    ASSERT_NE (p.getStateSlots().getDirtyMask (1), 0u);
    // Cleared by hand so that the true expected below can only come from loadPreset.
    p.stateJustApplied = false;

    // The outer spaces are dropped before the key is stored; the space inside the name stays.
    ASSERT_TRUE (p.loadPreset (" Factory/All Lights On "));
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/All Lights On");
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (realValue (p, "mode"), 1.0f);
    EXPECT_EQ (realValue (p, "tube"), 1.0f);
    // The edit to 4 dB is gone: the load replaced it instead of leaving it on top of the preset.
    EXPECT_EQ (realValue (p, "outGainDb"), 0.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_TRUE (p.stateJustApplied.load());

    // The starting point holds one value per tracked parameter, in the order of trackedParamIds.
    // Right after a load it must equal the live values exactly, which agrees with a dirty mask of
    // 0.
    std::vector<float> baseline;
    p.readSlotBaseline (1, baseline);
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        EXPECT_EQ (baseline[i], p.apvts.getParameter (trackedParamIds[i])->getValue()) << trackedParamIds[i];
}

// Bypass is on before the load, so a load that reset it to 0 would fail here.
TEST (PresetLoad, BypassKeepsItsValue)
{
    KavroAudioProcessor p;
    setReal (p, "bypassOn", 1.0f);
    ASSERT_TRUE (p.loadPreset ("Factory/All Lights On"));
    EXPECT_EQ (realValue (p, "bypassOn"), 1.0f);
}

TEST (PresetLoad, TheDefaultPresetSwitchesTheStagesOffWhateverItsFileSays)
{
    KavroAudioProcessor p;
    auto& store = p.getPresetManager();
    // With this file in place of the default, mode ends at 1 because the file is applied, while
    // tube, which the same file sets to 1 in the first test, must still end at 0.
    ASSERT_TRUE (store.resolvePresetFile ("Factory/All Lights On").copyFileTo (store.resolvePresetFile ("Factory/Default")));
    setReal (p, "clampLinkMode", 1.0f);
    ASSERT_TRUE (p.loadPreset (""));
    EXPECT_EQ (realValue (p, "mode"), 1.0f);
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    for (auto* id : { "warm", "trafo", "tube", "clara", "grit", "fx", "clampLinkMode" })
        EXPECT_EQ (realValue (p, id), 0.0f) << id;
}

// Counter and mask are read after the edit, so they already include it, and a refused load has to
// leave both where they are.
TEST (PresetLoad, AMissingPresetChangesNothing)
{
    KavroAudioProcessor p;
    p.getStateSlots().endDirtySuppression();
    setReal (p, "inGainDb", 3.0f);
    const auto counter = p.getStateSlots().getStateChangeCounter();
    const auto mask = p.getStateSlots().getDirtyMask (0);

    EXPECT_FALSE (p.loadPreset ("User/Not There"));
    EXPECT_EQ (realValue (p, "inGainDb"), 3.0f);
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), mask);
    EXPECT_EQ (p.getStateSlots().getStateChangeCounter(), counter);
}

// The default preset, however its key is written, also switches the six stages and the channel link
// off, each in a gesture of its own; the key is stored as written.
TEST (PresetLoad, TheDefaultPresetInAnyWritingZeroesStagesAndLinkInAGestureEach)
{
    // Each pair is the key given and the key expected in the slot. A blank key becomes
    // "Factory/Default"; any other loses only its outer spaces, so " FACTORY/DEFAULT " keeps its
    // capitals.
    const std::pair<const char*, const char*> cases[] {
        { "", "Factory/Default" },
        { " \t ", "Factory/Default" },
        { "factory/default", "factory/default" },
        { " FACTORY/DEFAULT ", "FACTORY/DEFAULT" },
    };
    const char* zeroed[] { "warm", "trafo", "tube", "clara", "grit", "fx", "clampLinkMode" };

    for (const auto& [key, storedKey] : cases)
    {
        KavroAudioProcessor p;
        auto& store = p.getPresetManager();
        // Copied anew in each round, after the processor exists, so that the file is in place
        // whatever building a processor does to the presets folder.
        ASSERT_TRUE (store.resolvePresetFile ("Factory/All Lights On").copyFileTo (store.resolvePresetFile ("Factory/Default")));
        p.getStateSlots().endDirtySuppression();
        setReal (p, "clampLinkMode", 1.0f);
        setReal (p, "bypassOn", 1.0f);
        p.stateJustApplied = false;

        // Attached after the edits and removed right after the load, so the log holds only
        // gestures sent during loadPreset.
        GestureLog gestures;
        p.addListener (&gestures);
        ASSERT_TRUE (p.loadPreset (key)) << key;
        p.removeListener (&gestures);

        EXPECT_EQ (p.getSlotPresetPath (0), storedKey);
        EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
        EXPECT_EQ (realValue (p, "bypassOn"), 1.0f);
        EXPECT_EQ (realValue (p, "mode"), 1.0f) << "the rest of the file applies";
        EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
        EXPECT_TRUE (p.stateJustApplied.load());

        // The expected log: parameter index to a count of 1 for the seven ids. Comparing whole
        // maps also catches a second gesture on one of them or a gesture on another parameter.
        std::map<int, int> once;
        for (auto* id : zeroed)
        {
            EXPECT_EQ (realValue (p, id), 0.0f) << key << " " << id;
            once[indexOf (p, id)] = 1;
        }
        EXPECT_EQ (gestures.begins, once) << key;
        EXPECT_EQ (gestures.ends, once) << key;
    }
}

TEST (PresetLoad, OtherPresetsLoadWithoutGesturesAndLeaveTheOtherSlotAlone)
{
    KavroAudioProcessor p;
    p.getStateSlots().endDirtySuppression();
    setReal (p, "outGainDb", -5.0f);
    // Slot B now holds the -5 dB output gain. The input gain edit that follows reaches slot A
    // alone, so the two slots differ before the load.
    ASSERT_TRUE (p.copyActiveSlotToOther());
    setReal (p, "inGainDb", 2.0f);
    const LoadSnapshot before (p);

    GestureLog gestures;
    p.addListener (&gestures);
    ASSERT_TRUE (p.loadPreset ("Factory/All Lights On"));
    p.removeListener (&gestures);

    const LoadSnapshot after (p);
    EXPECT_TRUE (gestures.begins.empty());
    EXPECT_EQ (after.blobs[1], before.blobs[1]);
    EXPECT_EQ (after.keys[1], before.keys[1]);
    EXPECT_EQ (after.baselines[1], before.baselines[1]);
    EXPECT_EQ (after.masks[1], before.masks[1]);
    EXPECT_EQ (after.keys[0], "Factory/All Lights On");

    // Switching brings slot B's stored state back to the live parameters, which shows that it is
    // intact in use and not just in the snapshot.
    p.selectSlotB();
    EXPECT_EQ (p.getStateSlots().getActivePresetKey(), "Factory/Default");
    EXPECT_EQ (realValue (p, "outGainDb"), -5.0f);
}

// Whatever the reader refuses leaves parameters, keys, starting points and masks exactly as they
// were, in both slots.
TEST (PresetLoad, ARefusedFileChangesNothing)
{
    // One file for each reason to refuse: XML cut off, a different root element, an unknown
    // parameter id, a value that is no number, and no content.
    const std::pair<const char*, const char*> files[] {
        { "User/Broken", "<KavroParams><PARAM id=\"inGainDb\" value=\"1\"" },
        { "User/Other Root", "<Something><PARAM id=\"inGainDb\" value=\"1.0\"/></Something>" },
        { "User/Unknown Id", "<KavroParams><PARAM id=\"noSuchThing\" value=\"1.0\"/></KavroParams>" },
        { "User/Not A Number", "<KavroParams><PARAM id=\"inGainDb\" value=\"loud\"/></KavroParams>" },
        { "User/Empty", "" },
    };

    KavroAudioProcessor p;
    auto& store = p.getPresetManager();
    for (const auto& [key, text] : files)
        ASSERT_TRUE (store.resolvePresetFile (key).replaceWithText (text)) << key;
    // A folder stands exactly where the preset's file would be, so the path exists but cannot be
    // read as a preset.
    ASSERT_TRUE (store.resolvePresetFile ("User/A Folder").createDirectory());

    p.getStateSlots().endDirtySuppression();
    setReal (p, "inGainDb", 3.0f);
    // Copied before the last edit, so slot A alone has tube switched on and a wrongly written slot
    // shows up in the comparison.
    ASSERT_TRUE (p.copyActiveSlotToOther());
    setReal (p, "tube", 1.0f);
    p.stateJustApplied = false;
    const LoadSnapshot before (p);
    ASSERT_NE (before.masks[0], 0u);

    // The last key would lead to the existing default preset if its dots were followed, yet it
    // must be refused like the others.
    std::vector<juce::String> keys { "User/A Folder", "User/Missing", "~x", "Factory/../Factory/Default" };
    for (const auto& [key, text] : files)
        keys.push_back (key);

    // The same processor meets the keys one after another and is compared with the one snapshot,
    // so damage done by one key also fails the keys after it.
    for (const auto& key : keys)
    {
        EXPECT_FALSE (p.loadPreset (key)) << key;
        EXPECT_TRUE (LoadSnapshot (p) == before) << key;
        EXPECT_FALSE (p.stateJustApplied.load()) << key;
    }
}

// Saving also moves the active slot to the new preset: its key becomes "User/Mine" and its mask 0,
// while the live value stays. A blank name is refused and leaves that key in place.
TEST (PresetSave, SavesTheLiveStateAndLoadsItAsTheActiveSlotsPreset)
{
    KavroAudioProcessor p;
    p.getStateSlots().endDirtySuppression();
    setReal (p, "clampCeilDb", -6.0f);
    ASSERT_NE (p.getStateSlots().getDirtyMask (0), 0u);

    EXPECT_EQ (p.saveUserPreset ("Mine"), PresetSaveError::saved);
    EXPECT_TRUE (p.getPresetManager().resolvePresetFile ("User/Mine").existsAsFile());
    EXPECT_EQ (p.getSlotPresetPath (0), "User/Mine");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_EQ (realValue (p, "clampCeilDb"), -6.0f);

    EXPECT_EQ (p.saveUserPreset (" "), PresetSaveError::invalidTarget);
    EXPECT_EQ (p.getSlotPresetPath (0), "User/Mine");
}
