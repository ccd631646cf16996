#include "StateTestSupport.h"
#include "presets/ChildProcess.h"
#include "presets/PresetManager.h"
#include "processor/StandaloneSettings.h"

#include <gtest/gtest.h>

using namespace kavro::test;

namespace
{
// JUCE's fromXml decodes an attribute named "base64:..." into a block of the size its text
// claims; "-1." claims more than any machine has.
const juce::String hostileTree = "<KavroParams base64:x=\"-1.\"><PARAM id=\"inGainDb\" value=\"1.0\"/></KavroParams>";

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Kavro.settings");
}

// A current-form state whose slots hold these trees; an empty text leaves the slot out.
juce::MemoryBlock currentFormWith (const juce::String& treeA, const juce::String& treeB)
{
    juce::XmlElement state ("KavroState");
    state.setAttribute ("isStateA", 1);
    for (const auto& [tag, tree] : { std::pair { "STATE_A", treeA }, std::pair { "STATE_B", treeB } })
        if (tree.isNotEmpty())
            state.createNewChildElement (tag)->addTextElement (binaryOfText (tree).toBase64Encoding());
    return binaryOf (state);
}

bool restoreIsTaken (KavroAudioProcessor& p, const juce::MemoryBlock& state)
{
    const auto counter = p.getStateSlots().getStateChangeCounter();
    restoreState (p, state);
    return p.getStateSlots().getStateChangeCounter() != counter;
}

// What the Standalone does at start: its settings check, then JUCE's holder restoring
// "filterState" from whatever file is left. Taken only when the holder restored it.
bool standaloneStartIsTaken (KavroAudioProcessor& p, const juce::MemoryBlock& state)
{
    settingsFile().getParentDirectory().createDirectory();
    juce::PropertiesFile written (settingsFile(), {});
    written.setValue ("filterState", state.toBase64Encoding());
    if (! written.saveIfNeeded() || ! StandaloneSettings::keepFaultyFileAside (settingsFile()))
        return true;

    const auto setAside = ! settingsFile().exists()
                       && settingsFile().getSiblingFile ("Kavro.settings.damaged").existsAsFile();
    juce::PropertiesFile read (settingsFile(), {});
    juce::MemoryBlock data;
    if (data.fromBase64Encoding (read.getValue ("filterState")) && data.getSize() > 0)
        return restoreIsTaken (p, data) || ! setAside;
    return ! setAside;
}

bool presetLoadIsTaken (KavroAudioProcessor& p)
{
    const auto file = p.getPresetManager().userDir.getChildFile ("Zed.qor");
    const juce::ScopeGuard removeFile { [file] { file.deleteFile(); } };
    return ! file.replaceWithText (hostileTree) || p.loadPreset ("User/Zed");
}

// Two different slots, B active, both away from their starting points.
void configure (KavroAudioProcessor& p)
{
    p.prepareToPlay (48000.0, 512);
    endSuppression (p);
    setReal (p, "inGainDb", 2.0f);
    p.selectSlotB();
    endSuppression (p);
    setReal (p, "warm", 1.0f);
    setReal (p, "clampCeilDb", -3.0f);
}

enum Outcome
{
    refusedAndUnchanged = 0,
    taken = 1,
    savedStateChanged = 2,
    slotsOrValuesChanged = 4,
    audioNotFinite = 8,
    thrownAtTheHost = 16
};

// Runs the body in a process of its own, so that an exception thrown at the host (which ends a
// Standalone or a host) fails the one row and does not go on running the tests in the child.
int inChild (const std::function<int()>& body)
{
    return runInChildWithin (20, [&]
    {
        try
        {
            return body();
        }
        catch (...)
        {
            return (int) thrownAtTheHost;
        }
    });
}

// Offers the input to a configured processor and tells what came of it.
int offer (const std::function<bool (KavroAudioProcessor&)>& wayIn)
{
    KavroAudioProcessor p;
    configure (p);
    const auto savedBefore = saveState (p);
    const SlotsAndValues before (p);

    int outcome = wayIn (p) ? taken : refusedAndUnchanged;
    if (saveState (p) != savedBefore)
        outcome |= savedStateChanged;
    if (! (SlotsAndValues (p) == before))
        outcome |= slotsOrValuesChanged;
    if (! rendersFiniteAudio (p))
        outcome |= audioNotFinite;
    return outcome;
}
} // namespace

// Every way outside XML reaches the plug-in refuses a parameter tree with an attribute that no
// tree holds, and the plug-in goes on with its state and its sound.
TEST (ForeignAttributes, AreRefusedOnEveryWayInWithTheStateUnchanged)
{
    const auto plain = binaryOfText (hostileTree);
    const auto inSlotA = currentFormWith (hostileTree, {});
    const auto inSlotB = currentFormWith ({}, hostileTree);
    const auto inBothSlots = currentFormWith (hostileTree, hostileTree);

    struct Row { const char* way; std::function<bool (KavroAudioProcessor&)> wayIn; };
    const Row rows[] {
        { "a user preset, loaded", presetLoadIsTaken },
        { "a host state, plain form", [&] (KavroAudioProcessor& p) { return restoreIsTaken (p, plain); } },
        { "a host state, slot A", [&] (KavroAudioProcessor& p) { return restoreIsTaken (p, inSlotA); } },
        { "a host state, slot B", [&] (KavroAudioProcessor& p) { return restoreIsTaken (p, inSlotB); } },
        { "a host state, both slots", [&] (KavroAudioProcessor& p) { return restoreIsTaken (p, inBothSlots); } },
        { "the Standalone's saved state, plain form", [&] (KavroAudioProcessor& p) { return standaloneStartIsTaken (p, plain); } },
        { "the Standalone's saved state, slot B", [&] (KavroAudioProcessor& p) { return standaloneStartIsTaken (p, inSlotB); } },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (inChild ([&] { return offer (row.wayIn); }), refusedAndUnchanged) << row.way;
        settingsFile().getParentDirectory().deleteRecursively();
    }
}

// A slot whose tree holds such an attribute is refused on its own, like any damaged slot: the
// other slot's state is taken for both.
TEST (ForeignAttributes, InOneSlotLeaveTheOtherSlotsStateForBoth)
{
    const auto state = currentFormWith (hostileTree, paramsXml ({ { "mode", "1" }, { "inGainDb", "-4" } }));
    const auto result = inChild ([&]
    {
        KavroAudioProcessor p;
        configure (p);
        const auto taken = restoreIsTaken (p, state);
        const auto bothHoldB = slotTree (p, 0).isEquivalentTo (slotTree (p, 1)) && (float) slotValue (p, 0, "inGainDb") == -4.0f;
        return taken && bothHoldB && p.getStateSlots().getActiveSlot() == 1 && rendersFiniteAudio (p) ? 0 : 1;
    });
    EXPECT_EQ (result, 0);
}
