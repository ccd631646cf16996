// libFuzzer entry: every input is handed to setStateInformation of one long-lived processor.
#include "StateInputCheck.h"
#include "common/TempHome.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Built once and never destroyed: libFuzzer leaves through exit(), and JUCE's shutdown from a
// static destructor would run after JUCE's own statics are gone.
KavroAudioProcessor& processor()
{
    static kavro::test::TempHome home;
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto failure = kavro::test::restoreAndCheck (processor(), data, size);
    if (failure.isNotEmpty())
    {
        std::fprintf (stderr, "state check failed: %s\n", failure.toRawUTF8());
        std::abort();
    }
    return 0;
}
