#include "StateInputCheck.h"

#include <gtest/gtest.h>

// Every preset file that once broke the preset fuzz run's checks stays here as a test, and so
// does every hostile shape the fuzz run starts from.
TEST (PresetFuzzRegressions, FoundInputsPassTheChecks)
{
    KavroAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Replayed.qor");

    juce::Array<juce::File> inputs;
    for (auto* folder : { KAVRO_PRESET_FUZZ_REGRESSIONS_DIR, KAVRO_PRESET_FUZZ_SEEDS_DIR })
        inputs.addArray (juce::File (folder).findChildFiles (juce::File::findFiles, false, "*.qor"));
    inputs.sort();
    ASSERT_FALSE (inputs.isEmpty());
    for (const auto& input : inputs)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (input.loadFileAsData (data));
        EXPECT_EQ (kavro::test::loadPresetAndCheck (p, file, data.getData(), data.getSize()), juce::String())
            << input.getFileName();
    }
}
