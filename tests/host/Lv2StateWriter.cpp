// Writes a state folder that jalv loads with -l: Kavro's host state, as the LV2 wrapper stores
// it, with the given parameters set.
// Usage: kavro_lv2_state_writer <folder> <plug-in URI> [parameterId=value]...
#include "processor/KavroAudioProcessor.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const juce::ScopedJuceInitialiser_GUI juce;
    KavroAudioProcessor processor;
    for (int i = 3; i < argc; ++i)
    {
        const juce::String setting (argv[i]);
        auto* parameter = processor.apvts.getParameter (setting.upToFirstOccurrenceOf ("=", false, false));
        if (parameter == nullptr)
        {
            std::fprintf (stderr, "no parameter %s\n", argv[i]);
            return 1;
        }
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue()));
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const juce::String uri (argv[2]);
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    const auto written = folder.getChildFile ("state.ttl").replaceWithText (
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
        "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <" + uri + "> ;\n"
        "\tstate:state [\n\t\t<" + uri + ":StateString> \"" + state.toBase64Encoding() + "\"\n\t] .\n");
    return written ? 0 : 1;
}
