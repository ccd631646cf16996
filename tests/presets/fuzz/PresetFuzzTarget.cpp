// libFuzzer entry: every input becomes a preset file that one long-lived processor loads.
#include "StateInputCheck.h"
#include "FuzzProcessor.h"
#include "presets/PresetManager.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = kavro::test::fuzzProcessor();
    const auto file = p.getPresetManager().userDir.getChildFile ("Fuzz.qor");
    const auto failure = kavro::test::loadPresetAndCheck (p, file, data, size);
    if (failure.isNotEmpty())
    {
        std::fprintf (stderr, "preset check failed: %s\n", failure.toRawUTF8());
        std::abort();
    }
    return 0;
}
