/*
 * Loads one LV2 plug-in from a bundle through lilv and runs it at the pace of real time while one
 * of its parameters moves. loadPlugin finds the plug-in and a parameter to move, HostFeatures
 * offers it the URID map and the block options, and PortBuffers owns the memory behind its ports.
 * An instance must be connected and activated before runFor, which prepares, runs and checks one
 * block after another. All of them must share one UridMap, because a URID means nothing outside
 * the map that gave it out.
 */
#include "Lv2Host.h"

#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace kavro::test::lv2
{
// A URID is the position in uris plus one: the first URI gets 1, the second 2, and a repeated one
// gets its old number. 0 stays free because LV2 reserves it for "no URID".
LV2_URID UridMap::map (const char* uri)
{
    // Held over the search and the append together, so two threads mapping the same new URI cannot
    // both add it.
    const std::lock_guard<std::mutex> lock (mutex);
    const auto found = std::find (uris.begin(), uris.end(), uri);
    if (found != uris.end())
        return (LV2_URID) (found - uris.begin()) + 1;
    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

const char* UridMap::unmap (LV2_URID urid)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // 1 reads uris[0]. 0 and numbers not yet given out yield null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

// The features point into urids, which must therefore outlive this object.
HostFeatures::HostFeatures (UridMap& urids)
    : mapFeature { LV2_URID__map, &urids.mapData },
      unmapFeature { LV2_URID__unmap, &urids.unmapData }
{
    const auto option = [&] (const char* key, const char* type, uint32_t size, const void* value) {
        return LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, urids.map (key), size, urids.map (type), value };
    };
    // The options carry pointers to the values, not copies. No count is passed along: the plug-in
    // reads up to the all-zero entry, which must stay last.
    options = { option (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, sizeof (int32_t), &blockLength),
                option (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, sizeof (int32_t), &minimumBlock),
                option (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, sizeof (int32_t), &blockLength),
                option (LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, sizeof (int32_t), &sequenceSize),
                option (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, sizeof (float), &rate),
                LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    optionsFeature = { LV2_OPTIONS__options, options.data() };
}

// A sine over the whole range, repeating about every 17 blocks. For a range of -12 to 12, block 0
// gives the middle, 0, and block 4 gives about 11.95.
float MovingParameter::valueAt (long block) const
{
    const auto phase = 0.5 + 0.5 * std::sin ((double) block * 0.37);
    return minimum + (float) phase * (maximum - minimum);
}

namespace
{
// Takes integers as well, since Turtle data may state a bound as 0 or as 0.0. A missing value or
// one of another type gives nullopt.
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

// A writable property qualifies only with both bounds and a range of atom:Float, which passes over
// properties such as file paths.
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
        // The loop visits the remaining parameters too, but the first match is kept.
        if (! found && minimum && maximum && lilv_world_ask (world, parameter, range, atomFloat))
        {
            // Copied because the node belongs to parameters, which is freed below.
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

// bundleFolder must not be empty, as its last character is read. lilv expects a bundle's URI to
// end in a slash, so one is added where it is missing. The plug-in returned belongs to the world
// and is not freed by the caller.
const LilvPlugin* findPlugin (LilvWorld* world, const std::string& bundleFolder, const std::string& uri)
{
    const auto folder = bundleFolder.back() == '/' ? bundleFolder : bundleFolder + "/";
    LilvNode* bundle = lilv_new_file_uri (world, nullptr, folder.c_str());
    LilvNode* pluginUri = lilv_new_uri (world, uri.c_str());
    lilv_world_load_bundle (world, bundle);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginUri);
    lilv_node_free (pluginUri);
    lilv_node_free (bundle);
    return plugin;
}
} // namespace

// Prints the reason and returns nullopt when the plug-in or a parameter to move is not found. The
// result is valid only as long as the world is.
std::optional<LoadedPlugin> loadPlugin (LilvWorld* world, const std::string& bundleFolder, const std::string& uri,
                                        UridMap& urids)
{
    const LilvPlugin* plugin = findPlugin (world, bundleFolder, uri);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s in %s\n", uri.c_str(), bundleFolder.c_str());
        return std::nullopt;
    }
    const auto parameter = findMovingParameter (world, plugin, urids);
    if (! parameter)
    {
        std::fprintf (stderr, "the plug-in has no writable parameter of float range\n");
        return std::nullopt;
    }
    return LoadedPlugin { plugin, *parameter };
}

// The nodes that ports are classified by, owned here and freed together. It is needed only while
// the constructor builds the ports, and is passed by reference because a copy would free the nodes
// twice.
struct PortBuffers::Kinds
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

// Ports are added in the plug-in's own order, so a position in the vector is also the LV2 port
// index that connect passes on.
PortBuffers::PortBuffers (LilvWorld* world, const LilvPlugin* plugin, UridMap& urids)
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

// The plug-in keeps these addresses between runs, so the buffers may be rewritten in place but not
// resized while it is connected.
void PortBuffers::connect (LilvInstance* instance)
{
    for (uint32_t index = 0; index < ports.size(); ++index)
        lilv_instance_connect_port (instance, index, ports[index].data());
}

// Needed before every run, not just the first. An atom output's size tells the plug-in how much
// room it has, and the plug-in replaces it with what it wrote. A buffer of 8192 bytes offers 8184,
// the rest being the atom header. Control ports keep their defaults.
void PortBuffers::prepareBlock (long block, const MovingParameter& parameter)
{
    for (auto& port : ports)
    {
        // The sample index counts on from block to block, so the sine has no jump at a block's
        // edge.
        if (port.kind == Port::audioInput)
            for (size_t i = 0; i < port.samples.size(); ++i)
                port.samples[i] = 0.5f * (float) std::sin ((double) (block * blockLength + (long) i) * 0.05);
        else if (port.kind == Port::atomInput)
            writeParameterChange (port, parameter, parameter.valueAt (block));
        else if (port.kind == Port::atomOutput)
            *reinterpret_cast<LV2_Atom_Sequence*> (port.atoms.data())
                = { { (uint32_t) (port.atoms.size() * sizeof (uint64_t) - sizeof (LV2_Atom)), chunkType }, {} };
    }
}

// Looks at audio outputs only; a plug-in without any passes.
bool PortBuffers::outputsAreFinite() const
{
    return std::all_of (ports.begin(), ports.end(), [] (const Port& port) {
        return port.kind != Port::audioOutput
            || std::all_of (port.samples.begin(), port.samples.end(), [] (float s) { return std::isfinite (s); });
    });
}

// A port that is neither audio nor atom is treated as a control port: one float, holding the
// port's default or 0 when it states none.
PortBuffers::Port PortBuffers::makePort (const LilvPlugin* plugin, const LilvPort* port, const Kinds& kinds)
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

// In bytes: the larger of smallestAtomBuffer and the plug-in's stated minimum.
uint32_t PortBuffers::atomBufferSize (const LilvPlugin* plugin, const LilvPort* port, const Kinds& kinds)
{
    LilvNodes* sizes = lilv_port_get_value (plugin, port, kinds.minimumSize);
    auto size = smallestAtomBuffer;
    if (sizes != nullptr && lilv_nodes_size (sizes) > 0)
        size = std::max (size, (uint32_t) lilv_node_as_int (lilv_nodes_get_first (sizes)));
    lilv_nodes_free (sizes);
    // Rounded up to whole 64-bit words, because makePort divides by eight and would otherwise lose
    // the remainder: 8193 becomes 8200, or 1025 words. Words also give atoms the alignment they
    // need.
    return (size + 7) / 8 * 8;
}

// Writes a sequence with one event at frame 0, a patch:Set object naming the parameter and its new
// value. Setting the buffer rewinds the forge, so the message replaces that of the block before.
void PortBuffers::writeParameterChange (Port& port, const MovingParameter& parameter, float value)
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
    // The forge adds what it writes to the size of each open frame, so the object is closed before
    // the sequence around it.
    lv2_atom_forge_pop (&forge, &object);
    lv2_atom_forge_pop (&forge, &sequence);
}

// Returns false at the first block with a sample that is not finite, and true once the lifetime is
// over. The time is checked between blocks, so the last one may end slightly after it.
bool runFor (LilvInstance* instance, PortBuffers& ports, const MovingParameter& parameter,
             std::chrono::milliseconds lifetime)
{
    constexpr auto blockDuration = std::chrono::duration<double> (blockLength / sampleRate);
    const auto start = Clock::now();
    for (long block = 0; Clock::now() - start < lifetime; ++block)
    {
        ports.prepareBlock (block, parameter);
        lilv_instance_run (instance, blockLength);
        if (! ports.outputsAreFinite())
            return false;
        // Each wake-up time is counted from the start, so delays do not add up. After a late block
        // the sleep is shorter or absent until the pace is regained.
        std::this_thread::sleep_until (start + std::chrono::duration_cast<Clock::duration> ((double) (block + 1) * blockDuration));
    }
    return true;
}
} // namespace kavro::test::lv2
