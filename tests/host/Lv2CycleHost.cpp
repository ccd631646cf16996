// An LV2 host that adds and removes Kavro as a user does in a project: each cycle instantiates the
// plug-in, connects every port, activates it, runs blocks at the pace of a 48 kHz sound card while
// it moves a parameter (by patch:Set messages on the atom input: JUCE's LV2 wrapper has no control
// ports for parameters), for a random lifetime, then deactivates and frees it. It fails at the first
// instance that does not start or that gives out a sample that is not a finite number, and reports
// the longest time that freeing an instance took.
// Usage: kavro_lv2_cycle_host <bundle folder> <plug-in URI> [--cycles N] [--lifetime MIN-MAX]
//                             [--seed S]   (lifetimes in milliseconds; defaults 20, 90-400, 1)
#include "common/TempHome.h"

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double sampleRate = 48000.0;
constexpr int32_t blockLength = 512;
constexpr auto blockDuration = std::chrono::duration<double> (blockLength / sampleRate);
constexpr uint32_t smallestAtomBuffer = 8192;

struct Settings
{
    std::string bundle, uri;
    int cycles = 20;
    int shortestMs = 90, longestMs = 400;
    unsigned seed = 1;
};

std::optional<Settings> parseSettings (int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0)
        return std::nullopt;
    Settings settings { argv[1], argv[2] };
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--cycles")
            settings.cycles = std::stoi (value);
        else if (option == "--lifetime" && std::sscanf (value.c_str(), "%d-%d", &settings.shortestMs, &settings.longestMs) == 2)
            continue;
        else if (option == "--seed")
            settings.seed = (unsigned) std::stoul (value);
        else
            return std::nullopt;
    }
    if (settings.cycles < 1 || settings.shortestMs < 1 || settings.longestMs < settings.shortestMs)
        return std::nullopt;
    return settings;
}

// urid:map and urid:unmap; a plug-in may map from any of its threads.
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto found = std::find (uris.begin(), uris.end(), uri);
        if (found != uris.end())
            return (LV2_URID) (found - uris.begin()) + 1;
        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    const char* unmap (LV2_URID urid)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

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
    explicit HostFeatures (UridMap& urids)
        : mapFeature { LV2_URID__map, &urids.mapData },
          unmapFeature { LV2_URID__unmap, &urids.unmapData }
    {
        const auto option = [&] (const char* key, const char* type, uint32_t size, const void* value) {
            return LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, urids.map (key), size, urids.map (type), value };
        };
        options = { option (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, sizeof (int32_t), &blockLength),
                    option (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, sizeof (int32_t), &minimumBlock),
                    option (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, sizeof (int32_t), &blockLength),
                    option (LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, sizeof (int32_t), &sequenceSize),
                    option (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, sizeof (float), &rate),
                    LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        optionsFeature = { LV2_OPTIONS__options, options.data() };
    }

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

    float valueAt (long block) const
    {
        const auto phase = 0.5 + 0.5 * std::sin ((double) block * 0.37);
        return minimum + (float) phase * (maximum - minimum);
    }
};

std::optional<float> numberOf (LilvWorld* world, const LilvNode* subject, const char* predicateUri)
{
    LilvNode* predicate = lilv_new_uri (world, predicateUri);
    LilvNode* value = lilv_world_get (world, subject, predicate, nullptr);
    std::optional<float> number;
    if (value != nullptr && lilv_node_is_float (value))
        number = lilv_node_as_float (value);
    else if (value != nullptr && lilv_node_is_int (value))
        number = (float) lilv_node_as_int (value);
    lilv_node_free (value);
    lilv_node_free (predicate);
    return number;
}

std::optional<MovingParameter> findMovingParameter (LilvWorld* world, const LilvPlugin* plugin, UridMap& urids)
{
    LilvNode* writable = lilv_new_uri (world, LV2_PATCH__writable);
    LilvNode* range = lilv_new_uri (world, "http://www.w3.org/2000/01/rdf-schema#range");
    LilvNode* atomFloat = lilv_new_uri (world, LV2_ATOM__Float);
    LilvNodes* parameters = lilv_plugin_get_value (plugin, writable);
    std::optional<MovingParameter> found;
    LILV_FOREACH (nodes, i, parameters)
    {
        const LilvNode* parameter = lilv_nodes_get (parameters, i);
        const auto minimum = numberOf (world, parameter, LV2_CORE__minimum);
        const auto maximum = numberOf (world, parameter, LV2_CORE__maximum);
        if (! found && minimum && maximum && lilv_world_ask (world, parameter, range, atomFloat))
        {
            const std::string uri = lilv_node_as_uri (parameter);
            found = MovingParameter { uri, urids.map (uri.c_str()), *minimum, *maximum };
        }
    }
    lilv_nodes_free (parameters);
    lilv_node_free (atomFloat);
    lilv_node_free (range);
    lilv_node_free (writable);
    return found;
}

// Every port's buffer, kept from one instance to the next as a host keeps its graph's buffers.
class PortBuffers
{
public:
    PortBuffers (LilvWorld* world, const LilvPlugin* plugin, UridMap& urids)
        : chunkType (urids.map (LV2_ATOM__Chunk)),
          patchSet (urids.map (LV2_PATCH__Set)),
          patchProperty (urids.map (LV2_PATCH__property)),
          patchValue (urids.map (LV2_PATCH__value))
    {
        lv2_atom_forge_init (&forge, &urids.mapData);
        Kinds kinds (world);
        for (uint32_t index = 0; index < lilv_plugin_get_num_ports (plugin); ++index)
            ports.push_back (makePort (plugin, lilv_plugin_get_port_by_index (plugin, index), kinds));
    }

    void connect (LilvInstance* instance)
    {
        for (uint32_t index = 0; index < ports.size(); ++index)
            lilv_instance_connect_port (instance, index, ports[index].data());
    }

    // Fresh input for one block: a sine on the audio inputs, the parameter's next value as a
    // patch:Set on the control input, and each output sequence's capacity.
    void prepareBlock (long block, const MovingParameter& parameter)
    {
        for (auto& port : ports)
        {
            if (port.kind == Port::audioInput)
                for (size_t i = 0; i < port.samples.size(); ++i)
                    port.samples[i] = 0.5f * (float) std::sin ((double) (block * blockLength + (long) i) * 0.05);
            else if (port.kind == Port::atomInput)
                writeParameterChange (port, parameter, parameter.valueAt (block));
            else if (port.kind == Port::atomOutput)
                *sequenceOf (port) = { { (uint32_t) (port.atoms.size() * sizeof (uint64_t) - sizeof (LV2_Atom)), chunkType }, {} };
        }
    }

    bool outputsAreFinite() const
    {
        return std::all_of (ports.begin(), ports.end(), [] (const Port& port) {
            return port.kind != Port::audioOutput
                || std::all_of (port.samples.begin(), port.samples.end(), [] (float s) { return std::isfinite (s); });
        });
    }

private:
    struct Port
    {
        enum Kind { audioInput, audioOutput, control, atomInput, atomOutput } kind;
        std::vector<float> samples;  // a block of audio, or a control port's one value
        std::vector<uint64_t> atoms; // 64-bit aligned, as atoms must be

        void* data() { return atoms.empty() ? (void*) samples.data() : (void*) atoms.data(); }
    };

    struct Kinds
    {
        explicit Kinds (LilvWorld* w)
            : input (lilv_new_uri (w, LV2_CORE__InputPort)),
              audio (lilv_new_uri (w, LV2_CORE__AudioPort)),
              control (lilv_new_uri (w, LV2_CORE__ControlPort)),
              atom (lilv_new_uri (w, LV2_ATOM__AtomPort)),
              minimumSize (lilv_new_uri (w, LV2_RESIZE_PORT__minimumSize))
        {}

        ~Kinds()
        {
            for (auto* node : { input, audio, control, atom, minimumSize })
                lilv_node_free (node);
        }

        LilvNode *input, *audio, *control, *atom, *minimumSize;
    };

    static Port makePort (const LilvPlugin* plugin, const LilvPort* port, const Kinds& kinds)
    {
        const bool isInput = lilv_port_is_a (plugin, port, kinds.input);
        if (lilv_port_is_a (plugin, port, kinds.audio))
            return { isInput ? Port::audioInput : Port::audioOutput, std::vector<float> (blockLength), {} };
        if (lilv_port_is_a (plugin, port, kinds.atom))
            return { isInput ? Port::atomInput : Port::atomOutput, {}, std::vector<uint64_t> (atomBufferSize (plugin, port, kinds) / sizeof (uint64_t)) };
        LilvNode* defaultValue = nullptr;
        lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
        const float value = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
        lilv_node_free (defaultValue);
        return { Port::control, { value }, {} };
    }

    static uint32_t atomBufferSize (const LilvPlugin* plugin, const LilvPort* port, const Kinds& kinds)
    {
        LilvNodes* sizes = lilv_port_get_value (plugin, port, kinds.minimumSize);
        auto size = smallestAtomBuffer;
        if (sizes != nullptr && lilv_nodes_size (sizes) > 0)
            size = std::max (size, (uint32_t) lilv_node_as_int (lilv_nodes_get_first (sizes)));
        lilv_nodes_free (sizes);
        return (size + 7) / 8 * 8;
    }

    static LV2_Atom_Sequence* sequenceOf (Port& port) { return reinterpret_cast<LV2_Atom_Sequence*> (port.atoms.data()); }

    void writeParameterChange (Port& port, const MovingParameter& parameter, float value)
    {
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (port.atoms.data()), port.atoms.size() * sizeof (uint64_t));
        LV2_Atom_Forge_Frame sequence, object;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, patchSet);
        lv2_atom_forge_key (&forge, patchProperty);
        lv2_atom_forge_urid (&forge, parameter.urid);
        lv2_atom_forge_key (&forge, patchValue);
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &object);
        lv2_atom_forge_pop (&forge, &sequence);
    }

    std::vector<Port> ports;
    LV2_Atom_Forge forge {};
    const LV2_URID chunkType, patchSet, patchProperty, patchValue;
};

// Runs paced blocks until the lifetime is over; false at the first sample that is not finite.
bool runFor (LilvInstance* instance, PortBuffers& ports, const MovingParameter& parameter, std::chrono::milliseconds lifetime)
{
    const auto start = Clock::now();
    for (long block = 0; Clock::now() - start < lifetime; ++block)
    {
        ports.prepareBlock (block, parameter);
        lilv_instance_run (instance, blockLength);
        if (! ports.outputsAreFinite())
            return false;
        std::this_thread::sleep_until (start + std::chrono::duration_cast<Clock::duration> ((double) (block + 1) * blockDuration));
    }
    return true;
}

struct Host
{
    const LilvPlugin* plugin;
    HostFeatures& features;
    PortBuffers& ports;
    const MovingParameter& parameter;
    Milliseconds longestFree {};
};

bool runCycle (Host& host, int cycle, std::chrono::milliseconds lifetime)
{
    LilvInstance* instance = lilv_plugin_instantiate (host.plugin, sampleRate, host.features.get());
    if (instance == nullptr)
    {
        std::fprintf (stderr, "cycle %d: the plug-in did not instantiate\n", cycle);
        return false;
    }
    host.ports.connect (instance);
    lilv_instance_activate (instance);
    const bool finite = runFor (instance, host.ports, host.parameter, lifetime);
    lilv_instance_deactivate (instance);
    const auto freeing = Clock::now();
    lilv_instance_free (instance);
    host.longestFree = std::max (host.longestFree, Milliseconds (Clock::now() - freeing));
    if (! finite)
        std::fprintf (stderr, "cycle %d: an output sample was not finite\n", cycle);
    return finite;
}

const LilvPlugin* loadPlugin (LilvWorld* world, const Settings& settings)
{
    const auto folder = settings.bundle.back() == '/' ? settings.bundle : settings.bundle + "/";
    LilvNode* bundle = lilv_new_file_uri (world, nullptr, folder.c_str());
    LilvNode* uri = lilv_new_uri (world, settings.uri.c_str());
    lilv_world_load_bundle (world, bundle);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);
    lilv_node_free (bundle);
    return plugin;
}

int runCycles (LilvWorld* world, const Settings& settings)
{
    const LilvPlugin* plugin = loadPlugin (world, settings);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s in %s\n", settings.uri.c_str(), settings.bundle.c_str());
        return 1;
    }
    UridMap urids;
    const auto parameter = findMovingParameter (world, plugin, urids);
    if (! parameter)
    {
        std::fprintf (stderr, "the plug-in has no writable parameter of float range\n");
        return 1;
    }
    HostFeatures features (urids);
    PortBuffers ports (world, plugin, urids);
    Host host { plugin, features, ports, *parameter };
    std::mt19937 random (settings.seed);
    std::uniform_int_distribution<int> lifetimes (settings.shortestMs, settings.longestMs);
    for (int cycle = 1; cycle <= settings.cycles; ++cycle)
        if (! runCycle (host, cycle, std::chrono::milliseconds (lifetimes (random))))
            return 1;
    std::printf ("%d cycles of %d-%d ms (seed %u) moving %s: the longest free took %.1f ms\n", settings.cycles,
                 settings.shortestMs, settings.longestMs, settings.seed, parameter->uri.c_str(), host.longestFree.count());
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto settings = parseSettings (argc, argv);
    if (! settings)
    {
        std::fprintf (stderr, "usage: %s <bundle folder> <plug-in URI> [--cycles N] [--lifetime MIN-MAX ms] [--seed S]\n", argv[0]);
        return 2;
    }
    // The plug-in keeps its settings and presets under HOME: never the user's.
    const kavro::test::TempHome home;
    LilvWorld* world = lilv_world_new();
    const int status = runCycles (world, *settings);
    lilv_world_free (world);
    return status;
}
