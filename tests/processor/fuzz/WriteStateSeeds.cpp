// Writes real saved states into a folder, as the fuzz run's starting corpus, and states whose
// parameter tree is one changed digit away from one that a restore must refuse.
#include "processor/KavroAudioProcessor.h"
#include "common/TempHome.h"
#include "stateformat/SavedState.h"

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

juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A parameter tree of nothing but a claim of no bytes under a "base64:" name, which JUCE's tree
// conversion decodes: one changed digit claims a negative size, which must be refused, never
// allocated. Small, so that a mutation seldom misses the claim or breaks the rest.
juce::MemoryBlock emptyBlockTree()
{
    juce::XmlElement tree (SavedState::parameterTreeTag);
    tree.setAttribute ("base64:presetName", "-0.");
    return binaryOf (tree);
}

// A saved state whose slot 0 (A) or 1 (B) holds that tree.
juce::MemoryBlock withEmptyBlockTreeInSlot (const juce::MemoryBlock& state, int slotIndex)
{
    const auto root = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    auto* slot = root->getChildByName (SavedState::slotNames[slotIndex].state);
    slot->deleteAllTextElements();
    slot->addTextElement (emptyBlockTree().toBase64Encoding());
    return binaryOf (*root);
}

bool write (const juce::File& folder, const char* name, const juce::MemoryBlock& data)
{
    return folder.getChildFile (name).replaceWithData (data.getData(), data.getSize());
}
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
        if (! write (folder, seed.name, state))
            return 1;
    }

    KavroAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    if (! write (folder, "empty-block-in-slot-a", withEmptyBlockTreeInSlot (state, 0))
        || ! write (folder, "empty-block-in-slot-b", withEmptyBlockTreeInSlot (state, 1)))
        return 1;

    // The plain form: a bare parameter tree.
    const auto plain = processor.apvts.copyState().createXml();
    return write (folder, "plain-form", binaryOf (*plain)) && write (folder, "plain-form-empty-block", emptyBlockTree()) ? 0 : 1;
}
