#pragma once

#include "processor/KavroAudioProcessor.h"
#include "processor/SlotTree.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

// Small utilities shared by the state tests: real-unit parameter access, saving and restoring, and
// building states from XML text.
namespace kavro::test
{
// The mask bit of the parameter at this tracked index.
constexpr juce::uint32 bit (int index) { return 1u << index; }

inline juce::RangedAudioParameter& parameter (KavroAudioProcessor& p, const char* id)
{
    return *p.apvts.getParameter (id);
}

inline void setReal (KavroAudioProcessor& p, const char* id, float value)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (value));
}

inline float realValue (KavroAudioProcessor& p, const char* id)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValue());
}

// A processor built while this lives finds no default preset, as on a machine where the presets
// folder cannot be made: a file stands in its place. Its slots then start empty.
class WithoutDefaultPreset
{
public:
    WithoutDefaultPreset()
    {
        presets.deleteRecursively();
        presets.getParentDirectory().createDirectory();
        presets.replaceWithText ("not a folder");
    }

    ~WithoutDefaultPreset() { presets.deleteFile(); }

    WithoutDefaultPreset (const WithoutDefaultPreset&) = delete;
    WithoutDefaultPreset& operator= (const WithoutDefaultPreset&) = delete;

private:
    const juce::File presets = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                   .getChildFile ("Qorvane/Kavro/Presets");
};

inline juce::MemoryBlock saveState (KavroAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void restoreState (KavroAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

inline juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

inline juce::MemoryBlock binaryOf (const juce::String& xmlText)
{
    return binaryOf (*juce::parseXML (xmlText));
}

// JUCE's binary XML wrapper around text exactly as given, which the XML writer would escape.
inline juce::MemoryBlock binaryOfText (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// A parameter tree as XML text: <tag><PARAM id=".." value=".."/>...</tag>.
inline juce::String paramsXml (std::initializer_list<std::pair<const char*, const char*>> params,
                               const char* tag = "KavroParams", const char* paramTag = "PARAM")
{
    juce::String text;
    text << "<" << tag << ">";
    for (const auto& [id, value] : params)
        text << "<" << paramTag << " id=\"" << id << "\" value=\"" << value << "\"/>";
    text << "</" << tag << ">";
    return text;
}

// The slot's parameter tree as the slot operations see it (the live state for the active slot).
inline juce::ValueTree slotTree (KavroAudioProcessor& p, int slot)
{
    juce::MemoryBlock blob;
    p.readSlotBlob (slot, blob);
    return slotTreeFromBlob (blob);
}

inline juce::var slotValue (KavroAudioProcessor& p, int slot, const char* id)
{
    return slotTree (p, slot).getChildWithProperty ("id", id).getProperty ("value");
}

// Ends any open suppression window, as if its time had passed.
inline void endSuppression (KavroAudioProcessor& p)
{
    p.getStateSlots().endDirtySuppression();
}

// Whether a loud block comes out with every sample finite.
inline bool rendersFiniteAudio (KavroAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            buffer.setSample (channel, n, 0.9f * std::sin (0.07f * (float) (n + 5 * channel)));
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (! std::isfinite (buffer.getSample (channel, n)))
                return false;
    return true;
}

// The change gestures the processor reports to its host, per parameter index.
struct GestureLog : juce::AudioProcessorListener
{
    std::map<int, int> begins, ends;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }
};

// Everything a preset load may change: every parameter's value, and per slot its stored state,
// key, starting point and change mask.
struct SlotsAndValues
{
    std::vector<float> values;
    std::array<juce::MemoryBlock, 2> blobs;
    std::array<juce::String, 2> keys;
    std::array<std::vector<float>, 2> baselines;
    std::array<juce::uint32, 2> masks {};

    explicit SlotsAndValues (KavroAudioProcessor& p)
    {
        for (auto* parameter : p.getParameters())
            values.push_back (parameter->getValue());
        for (int slot : { 0, 1 })
        {
            p.readSlotBlob (slot, blobs[(size_t) slot]);
            keys[(size_t) slot] = p.getSlotPresetPath (slot);
            p.readSlotBaseline (slot, baselines[(size_t) slot]);
            masks[(size_t) slot] = p.getStateSlots().getDirtyMask (slot);
        }
    }

    bool operator== (const SlotsAndValues& o) const
    {
        return values == o.values && blobs == o.blobs && keys == o.keys && baselines == o.baselines && masks == o.masks;
    }
};
} // namespace kavro::test
