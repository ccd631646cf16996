#include "presets/PresetManager.h"
#include "processor/KavroAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorDefaultPreset, BothSlotsStartFromTheDefaultPresetOnDisk)
{
    KavroAudioProcessor p;

    const auto presets = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Qorvane/Kavro/Presets");
    ASSERT_EQ (p.presetManager->presetRoot, presets);
    ASSERT_TRUE (presets.getChildFile ("Factory/Default.qor").existsAsFile());

    EXPECT_TRUE (p.slotsInitialised);
    EXPECT_TRUE (p.isStateA.load());
    EXPECT_EQ (p.activeSlotIndex.load(), 0);
    EXPECT_EQ (p.presetAPath, "Factory/Default");
    EXPECT_EQ (p.presetBPath, "Factory/Default");
    EXPECT_EQ (p.dirtyMaskA.load(), 0u);
    EXPECT_EQ (p.dirtyMaskB.load(), 0u);

    ASSERT_GT (p.slotBlobA.getSize(), 0u);
    EXPECT_EQ (p.slotBlobA, p.slotBlobB);
    const auto slot = juce::AudioProcessor::getXmlFromBinary (p.slotBlobA.getData(), (int) p.slotBlobA.getSize());
    ASSERT_NE (slot, nullptr);
    const auto* release = slot->getChildByAttribute ("id", "releaseMs");
    ASSERT_NE (release, nullptr);
    EXPECT_DOUBLE_EQ (release->getDoubleAttribute ("value"), 150.0);

    for (int i = 0; i < numTrackedParams; ++i)
        EXPECT_EQ (p.baselineA[(size_t) i].load(), p.baselineB[(size_t) i].load()) << trackedParamIds[(size_t) i];
    EXPECT_TRUE (p.hasBaselineA.load());
    EXPECT_TRUE (p.hasBaselineB.load());
}
