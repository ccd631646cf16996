#include "StateInputCheck.h"

#include <gtest/gtest.h>

// Every input that once broke the fuzz run's checks stays here as a test.
TEST (StateFuzzRegressions, FoundInputsPassTheChecks)
{
    KavroAudioProcessor p;
    p.prepareToPlay (48000.0, 512);

    const juce::File folder (KAVRO_FUZZ_REGRESSIONS_DIR);
    auto inputs = folder.findChildFiles (juce::File::findFiles, false, "*.bin");
    inputs.sort();
    ASSERT_FALSE (inputs.isEmpty());
    for (const auto& input : inputs)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (input.loadFileAsData (data));
        EXPECT_EQ (kavro::test::restoreAndCheck (p, data.getData(), data.getSize()), juce::String())
            << input.getFileName();
    }
}
