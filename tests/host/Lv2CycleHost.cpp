// An LV2 host that adds and removes Kavro as a user does in a project: each cycle instantiates the
// plug-in, connects every port, activates it, runs blocks at the pace of a 48 kHz sound card while
// it moves a parameter (by patch:Set messages on the atom input: JUCE's LV2 wrapper has no control
// ports for parameters), for a random lifetime, then deactivates and frees it. It fails at the first
// instance that does not start or that gives out a sample that is not a finite number, and reports
// the longest time that freeing an instance took.
// Usage: kavro_lv2_cycle_host <bundle folder> <plug-in URI> [--cycles N] [--lifetime MIN-MAX]
//                             [--seed S]   (lifetimes in milliseconds; defaults 20, 90-400, 1)
#include "common/TempHome.h"
#include "host/Lv2Host.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace
{
using namespace kavro::test::lv2;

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

int runCycles (LilvWorld* world, const Settings& settings)
{
    UridMap urids;
    const auto loaded = loadPlugin (world, settings.bundle, settings.uri, urids);
    if (! loaded)
        return 1;
    HostFeatures features (urids);
    PortBuffers ports (world, loaded->plugin, urids);
    Host host { loaded->plugin, features, ports, loaded->parameter };
    std::mt19937 random (settings.seed);
    std::uniform_int_distribution<int> lifetimes (settings.shortestMs, settings.longestMs);
    for (int cycle = 1; cycle <= settings.cycles; ++cycle)
        if (! runCycle (host, cycle, std::chrono::milliseconds (lifetimes (random))))
            return 1;
    std::printf ("%d cycles of %d-%d ms (seed %u) moving %s: the longest free took %.1f ms\n", settings.cycles,
                 settings.shortestMs, settings.longestMs, settings.seed, loaded->parameter.uri.c_str(),
                 host.longestFree.count());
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
