#pragma once

// What the small lilv hosts share: the features JUCE's LV2 wrapper requires of a host, the
// parameter they move, every port's buffer and blocks run at the pace of a 48 kHz sound card.
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kavro::test::lv2
{
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double sampleRate = 48000.0;
constexpr int32_t blockLength = 512;
constexpr uint32_t smallestAtomBuffer = 8192;

// urid:map and urid:unmap; a plug-in may map from any of its threads.
class UridMap
{
public:
    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid);

    LV2_URID_Map mapData { this, [] (LV2_URID_Map_Handle self, const char* uri)
                           { return static_cast<UridMap*> (self)->map (uri); } };
    LV2_URID_Unmap unmapData { this, [] (LV2_URID_Unmap_Handle self, LV2_URID urid)
                               { return static_cast<UridMap*> (self)->unmap (urid); } };

private:
    std::mutex mutex;
    std::deque<std::string> uris;  // a deque keeps the unmapped strings where they are
};

// What JUCE's LV2 wrapper requires of a host (urid:map, bounded block lengths and the options
// that give the largest block), and what hosts commonly give besides.
class HostFeatures
{
public:
    explicit HostFeatures (UridMap& urids);

    HostFeatures (const HostFeatures&) = delete;
    HostFeatures& operator= (const HostFeatures&) = delete;

    const LV2_Feature* const* get() const { return list; }

private:
    static constexpr int32_t minimumBlock = 1, sequenceSize = smallestAtomBuffer;
    static constexpr float rate = (float) sampleRate;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature, unmapFeature, optionsFeature {};
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* list[5] { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };
};

// The first writable parameter of float range, swept between its limits.
struct MovingParameter
{
    std::string uri;
    LV2_URID urid;
    float minimum, maximum;

    float valueAt (long block) const;
};

// The plug-in of that URI in the bundle folder, with the parameter a host moves; it says on
// stderr why there is none.
struct LoadedPlugin
{
    const LilvPlugin* plugin;
    MovingParameter parameter;
};

std::optional<LoadedPlugin> loadPlugin (LilvWorld* world, const std::string& bundleFolder, const std::string& uri,
                                        UridMap& urids);

// Every port's buffer, kept from one instance to the next as a host keeps its graph's buffers.
class PortBuffers
{
public:
    PortBuffers (LilvWorld* world, const LilvPlugin* plugin, UridMap& urids);

    void connect (LilvInstance* instance);

    // Fresh input for one block: a sine on the audio inputs, the parameter's next value as a
    // patch:Set on the control input, and each output sequence's capacity.
    void prepareBlock (long block, const MovingParameter& parameter);

    bool outputsAreFinite() const;

private:
    struct Port
    {
        enum Kind { audioInput, audioOutput, control, atomInput, atomOutput } kind;
        std::vector<float> samples;  // a block of audio, or a control port's one value
        std::vector<uint64_t> atoms; // 64-bit aligned, as atoms must be

        void* data() { return atoms.empty() ? (void*) samples.data() : (void*) atoms.data(); }
    };

    struct Kinds;

    static Port makePort (const LilvPlugin* plugin, const LilvPort* port, const Kinds& kinds);
    static uint32_t atomBufferSize (const LilvPlugin* plugin, const LilvPort* port, const Kinds& kinds);
    void writeParameterChange (Port& port, const MovingParameter& parameter, float value);

    std::vector<Port> ports;
    LV2_Atom_Forge forge {};
    const LV2_URID chunkType, patchSet, patchProperty, patchValue;
};

// Runs paced blocks until the lifetime is over; false at the first sample that is not finite.
bool runFor (LilvInstance* instance, PortBuffers& ports, const MovingParameter& parameter,
             std::chrono::milliseconds lifetime);
} // namespace kavro::test::lv2
