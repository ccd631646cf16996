// Writes real saved states into a folder, as the fuzz run's starting corpus.
#include "processor/KavroAudioProcessor.h"
#include "common/TempHome.h"

#include <functional>
#include <iostream>

namespace
{
void setReal (KavroAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct Seed
{
    const char* name;
    std::function<void (KavroAudioProcessor&)> configure;
};

const Seed seeds[] {
    { "defaults", [] (KavroAudioProcessor&) {} },
    { "modified-a", [] (KavroAudioProcessor& p) {
          setReal (p, "clampCeilDb", -3.0f);
          setReal (p, "inputHpf", 120.0f);
          setReal (p, "releaseMs", 700.0f);
      } },
    { "b-active-bypassed", [] (KavroAudioProcessor& p) {
          setReal (p, "inGainDb", 6.5f);
          p.selectSlotB();
          setReal (p, "mode", 1.0f);
          setReal (p, "tube", 1.0f);
          setReal (p, "inputLpf", 8000.0f);
          setReal (p, "safeLimiterMode", 2.0f);
          setReal (p, "bypassOn", 1.0f);
          p.setShortcutFlags (0);
      } },
    { "b-without-starting-point", [] (KavroAudioProcessor& p) {
          setReal (p, "fx", 1.0f);
          p.copyActiveSlotToOther();
          p.writeSlotMeta (1, "User/Seed", true, false, {});
      } },
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }

    kavro::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    for (const auto& seed : seeds)
    {
        KavroAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        seed.configure (processor);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        if (! folder.getChildFile (seed.name).replaceWithData (state.getData(), state.getSize()))
            return 1;
    }

    // The plain form: a bare parameter tree.
    KavroAudioProcessor processor;
    juce::MemoryBlock plain;
    if (auto xml = processor.apvts.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, plain);
    return folder.getChildFile ("plain-form").replaceWithData (plain.getData(), plain.getSize()) ? 0 : 1;
}
