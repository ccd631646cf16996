/*
 * Checks that a newly built processor starts both of its state slots from the default preset on
 * disk, without any preset being loaded by the test. It goes from the store's folder and file to
 * the slots' paths and dirty masks, and then to their stored blobs and baselines, which must be
 * the same for both slots.
 */
#include "presets/PresetManager.h"
#include "processor/KavroAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorDefaultPreset, BothSlotsStartFromTheDefaultPresetOnDisk)
{
    KavroAudioProcessor p;

    const auto presets = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Qorvane/Kavro/Presets");
    ASSERT_EQ (p.getPresetManager().presetRoot, presets);
    ASSERT_TRUE (presets.getChildFile ("Factory/Default.qor").existsAsFile());

    EXPECT_TRUE (p.getStateSlots().areInitialised());
    EXPECT_EQ (p.getStateSlots().getActiveSlot(), 0);
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);

    juce::MemoryBlock blobA, blobB;
    ASSERT_TRUE (p.readSlotBlob (0, blobA));
    ASSERT_TRUE (p.readSlotBlob (1, blobB));
    EXPECT_EQ (blobA, blobB);
    // The blob is in JUCE's binary XML form, and getXmlFromBinary gives null for other data, so
    // the result is checked before the release time is read.
    const auto slot = juce::AudioProcessor::getXmlFromBinary (blobA.getData(), (int) blobA.getSize());
    ASSERT_NE (slot, nullptr);
    const auto* release = slot->getChildByAttribute ("id", "releaseMs");
    ASSERT_NE (release, nullptr);
    EXPECT_DOUBLE_EQ (release->getDoubleAttribute ("value"), 150.0);

    std::vector<float> baselineA, baselineB;
    p.readSlotBaseline (0, baselineA);
    p.readSlotBaseline (1, baselineB);
    EXPECT_EQ (baselineA, baselineB);
    EXPECT_TRUE (p.getStateSlots().hasStartingPoint (0));
    EXPECT_TRUE (p.getStateSlots().hasStartingPoint (1));
}
