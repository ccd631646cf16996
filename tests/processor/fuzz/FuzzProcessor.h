#pragma once

#include "common/TempHome.h"
#include "processor/KavroAudioProcessor.h"

namespace kavro::test
{
// The one prepared processor of a fuzz run, in a home of its own. Built once and never destroyed:
// libFuzzer leaves through exit(), and JUCE's shutdown from a static destructor would run after
// JUCE's own statics are gone.
inline KavroAudioProcessor& fuzzProcessor()
{
    static TempHome home;
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = []
    {
        auto* instance = new KavroAudioProcessor();
        instance->prepareToPlay (48000.0, 512);
        return instance;
    }();
    juce::ignoreUnused (juceInitialiser);
    return *processor;
}
} // namespace kavro::test
