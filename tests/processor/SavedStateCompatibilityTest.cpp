#include "StateTestSupport.h"

#include <gtest/gtest.h>

using namespace kavro::test;

// Host states saved by an earlier build (data/saved-states; each one loaded and saved again by
// that build gave the same bytes) load and save back to exactly those bytes.
TEST (SavedStateCompatibility, EarlierStatesSaveBackToTheSameBytes)
{
    const auto files = juce::File (KAVRO_SAVED_STATES_DIR).findChildFiles (juce::File::findFiles, false, "*.state");
    ASSERT_GE (files.size(), 5);
    for (const auto& file : files)
    {
        juce::MemoryBlock saved;
        ASSERT_TRUE (file.loadFileAsData (saved));

        KavroAudioProcessor p;
        restoreState (p, saved);
        EXPECT_EQ (saveState (p), saved) << file.getFileName();
    }
}
