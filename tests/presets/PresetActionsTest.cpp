// The processor's preset load and save: one call each, under the state lock, into the active slot.
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "processor/KavroAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
float realValue (KavroAudioProcessor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

void setReal (KavroAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (PresetLoad, LoadsIntoTheActiveSlotWithItsKeyAndStartingPoint)
{
    KavroAudioProcessor p;
    p.selectSlotB();
    p.getStateSlots().endDirtySuppression();
    setReal (p, "outGainDb", 4.0f);
    ASSERT_NE (p.getStateSlots().getDirtyMask (1), 0u);
    p.stateJustApplied = false;

    ASSERT_TRUE (p.loadPreset (" Factory/All Lights On "));
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/All Lights On");
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (realValue (p, "mode"), 1.0f);
    EXPECT_EQ (realValue (p, "tube"), 1.0f);
    EXPECT_EQ (realValue (p, "outGainDb"), 0.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_TRUE (p.stateJustApplied.load());

    std::vector<float> baseline;
    p.readSlotBaseline (1, baseline);
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        EXPECT_EQ (baseline[i], p.apvts.getParameter (trackedParamIds[i])->getValue()) << trackedParamIds[i];
}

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
    ASSERT_TRUE (store.resolvePresetFile ("Factory/All Lights On").copyFileTo (store.resolvePresetFile ("Factory/Default")));
    setReal (p, "clampLinkMode", 1.0f);
    ASSERT_TRUE (p.loadPreset (""));
    EXPECT_EQ (realValue (p, "mode"), 1.0f);
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    for (auto* id : { "warm", "trafo", "tube", "clara", "grit", "fx", "clampLinkMode" })
        EXPECT_EQ (realValue (p, id), 0.0f) << id;
}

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
