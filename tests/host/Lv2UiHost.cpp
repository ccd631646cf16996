// An LV2 host with Kavro's own X11 UI open for one instance while it removes other instances on a
// worker thread. While a JUCE UI is open, JUCE's LV2 wrapper runs the plug-in's messages only when
// the host calls the UI's idle interface on its UI thread (here the main thread, every 30 ms), and
// freeing an instance waits for the message thread. Whatever the UI thread does meanwhile, each
// free must come back in bounded time. Each instance freed was instantiated and activated on the
// UI thread and ran blocks on an audio thread first. While the worker frees, the UI thread
//   join       joins the worker: the one free within 1.5 s;
//   no-idle    makes no idle call for 3 s (a hidden window), then idles again until the worker is
//              done: the free within 1.5 s of its start;
//   keep-idle  goes on idling: the free within 250 ms (it waits for the next idle call at most);
//   twenty     joins the worker, which frees 20 instances one after another: within 2 s in all.
// It prints each case's free times and fails when one is over its bound. A case that is not over
// after 10 s (a free that never returns) stops the program with a message instead of hanging.
// Usage: kavro_lv2_ui_host <bundle folder> <plug-in URI> [case ...]   (all four by default)
#include "common/TempHome.h"
#include "common/Watchdog.h"
#include "host/Lv2Host.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace kavro::test::lv2;
using namespace std::chrono_literals;

constexpr auto idlePeriod = 30ms;
constexpr auto runLength = 60ms;
constexpr auto hiddenLength = 3s;
constexpr auto hangLimit = 10s;

enum class WhileFreeing { join, pauseIdle, keepIdle };

struct Case
{
    const char* name;
    int instances;
    WhileFreeing ui;
    std::chrono::milliseconds limit;  // for all of its frees together
};

constexpr Case cases[] { { "join", 1, WhileFreeing::join, 1500ms },
                         { "no-idle", 1, WhileFreeing::pauseIdle, 1500ms },
                         { "keep-idle", 1, WhileFreeing::keepIdle, 250ms },
                         { "twenty", 20, WhileFreeing::join, 2000ms } };

// Xlib's own handler ends the process at an X error. JUCE sets properties on its windows whose
// atoms only a window manager defines, and there is none on a virtual display: like a toolkit's
// host, this one goes on. It reports the first error only: JUCE asks for those atoms often.
int reportXError (Display* display, XErrorEvent* error)
{
    static std::atomic<bool> reported { false };
    if (reported.exchange (true))
        return 0;
    char text[128] {};
    XGetErrorText (display, error->error_code, text, sizeof (text));
    std::fprintf (stderr, "X errors are ignored; the first: %s (request %d)\n", text, (int) error->request_code);
    return 0;
}

// A window of the host's on the display, for the UI to embed itself in. It makes Xlib safe for
// threads first, as hosts do: the plug-in's X connection is used from its own message thread too.
class ParentWindow
{
public:
    ParentWindow() : display (XInitThreads() != 0 ? XOpenDisplay (nullptr) : nullptr)
    {
        if (display == nullptr)
            return;
        XSetErrorHandler (reportXError);
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 800, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~ParentWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    ParentWindow (const ParentWindow&) = delete;
    ParentWindow& operator= (const ParentWindow&) = delete;

    bool isOpen() const { return display != nullptr; }
    LV2UI_Widget widget() const { return reinterpret_cast<LV2UI_Widget> (window); }

private:
    Display* display;
    Window window = 0;
};

// Where the plug-in's X11 UI is: its URI, its binary and its bundle folder.
struct UiFiles
{
    std::string uri, binary, bundle;
};

std::string pathOf (const LilvNode* fileUri)
{
    char* path = lilv_file_uri_parse (lilv_node_as_uri (fileUri), nullptr);
    const std::string result = path != nullptr ? path : "";
    lilv_free (path);
    return result;
}

std::optional<UiFiles> findX11Ui (LilvWorld* world, const LilvPlugin* plugin)
{
    LilvNode* x11Ui = lilv_new_uri (world, LV2_UI__X11UI);
    LilvUIs* uis = lilv_plugin_get_uis (plugin);
    std::optional<UiFiles> found;
    LILV_FOREACH (uis, i, uis)
    {
        const LilvUI* ui = lilv_uis_get (uis, i);
        if (! found && lilv_ui_is_a (ui, x11Ui))
            found = UiFiles { lilv_node_as_uri (lilv_ui_get_uri (ui)), pathOf (lilv_ui_get_binary_uri (ui)),
                              pathOf (lilv_ui_get_bundle_uri (ui)) };
    }
    lilv_uis_free (uis);
    lilv_node_free (x11Ui);
    return found;
}

// The plug-in's X11 UI of one instance, loaded from its binary and embedded in the host's window.
class PluginUi
{
public:
    // Null, with the reason on stderr, when the UI does not open.
    static std::unique_ptr<PluginUi> open (LilvWorld* world, const LilvPlugin* plugin, LilvInstance* instance,
                                           UridMap& urids, const ParentWindow& parent)
    {
        const auto files = findX11Ui (world, plugin);
        if (! files)
        {
            std::fprintf (stderr, "the plug-in has no X11 UI\n");
            return nullptr;
        }
        std::unique_ptr<PluginUi> ui (new PluginUi (dlopen (files->binary.c_str(), RTLD_NOW | RTLD_LOCAL)));
        if (ui->library == nullptr)
        {
            std::fprintf (stderr, "the UI binary does not load: %s\n", dlerror());
            return nullptr;
        }
        const auto* descriptor = ui->findDescriptor (files->uri);
        if (descriptor == nullptr)
        {
            std::fprintf (stderr, "no UI descriptor %s in %s\n", files->uri.c_str(), files->binary.c_str());
            return nullptr;
        }
        const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (instance) },
                          parentWindow { LV2_UI__parent, parent.widget() },
                          map { LV2_URID__map, &urids.mapData },
                          idleInterface { LV2_UI__idleInterface, nullptr };
        const LV2_Feature* features[] { &instanceAccess, &parentWindow, &map, &idleInterface, nullptr };
        LV2UI_Widget widget = nullptr;
        const auto pluginUri = lilv_node_as_uri (lilv_plugin_get_uri (plugin));
        auto* handle = descriptor->instantiate (descriptor, pluginUri, files->bundle.c_str(), ignoreWrite, nullptr,
                                                &widget, features);
        if (handle == nullptr)
        {
            std::fprintf (stderr, "the UI did not instantiate\n");
            return nullptr;
        }
        ui->descriptor = descriptor;
        ui->handle = handle;
        if (widget == nullptr)
        {
            std::fprintf (stderr, "the UI made no window\n");
            return nullptr;
        }
        ui->idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
        if (ui->idleInterface == nullptr)
        {
            std::fprintf (stderr, "the UI has no idle interface\n");
            return nullptr;
        }
        return ui;
    }

    ~PluginUi()
    {
        if (handle != nullptr)
            descriptor->cleanup (handle);
        if (library != nullptr)
            dlclose (library);
    }

    PluginUi (const PluginUi&) = delete;
    PluginUi& operator= (const PluginUi&) = delete;

    void idle() { idleInterface->idle (handle); }

    // Calls idle every 30 ms until done is set.
    void idleUntil (const std::atomic<bool>& done)
    {
        while (! done)
        {
            idle();
            std::this_thread::sleep_for (idlePeriod);
        }
    }

private:
    explicit PluginUi (void* libraryIn) : library (libraryIn) {}

    const LV2UI_Descriptor* findDescriptor (const std::string& uri) const
    {
        const auto entry = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
        for (uint32_t index = 0; entry != nullptr; ++index)
        {
            const auto* candidate = entry (index);
            if (candidate == nullptr || uri == candidate->URI)
                return candidate;
        }
        return nullptr;
    }

    // The UI speaks to its processor directly: it writes nothing the host would pass on.
    static void ignoreWrite (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

    void* library;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
};

struct Host
{
    const LilvPlugin* plugin;
    HostFeatures& features;
    PortBuffers& ports;
    const MovingParameter& parameter;
    PluginUi& ui;
};

// An instance as a host has one before it removes it: instantiated and activated on the UI
// thread, run on an audio thread while the UI idles, deactivated. Null when it did not start or
// gave out a sample that is not a finite number.
LilvInstance* playedInstance (Host& host)
{
    LilvInstance* instance = lilv_plugin_instantiate (host.plugin, sampleRate, host.features.get());
    if (instance == nullptr)
    {
        std::fprintf (stderr, "the plug-in did not instantiate\n");
        return nullptr;
    }
    host.ports.connect (instance);
    lilv_instance_activate (instance);
    std::atomic<bool> played { false };
    bool finite = false;
    std::thread audio ([&] {
        finite = runFor (instance, host.ports, host.parameter, runLength);
        played = true;
    });
    host.ui.idleUntil (played);
    audio.join();
    lilv_instance_deactivate (instance);
    if (finite)
        return instance;
    std::fprintf (stderr, "an output sample was not finite\n");
    lilv_instance_free (instance);
    return nullptr;
}

// Frees the case's instances on a worker thread while the UI thread does what the case says;
// false when an instance did not start or the frees took longer than the case allows.
bool runCase (Host& host, const Case& what)
{
    const kavro::test::Watchdog watchdog (what.name, hangLimit);
    std::vector<LilvInstance*> instances;
    while ((int) instances.size() < what.instances)
    {
        auto* instance = playedInstance (host);
        if (instance == nullptr)
        {
            std::for_each (instances.begin(), instances.end(), lilv_instance_free);
            return false;
        }
        instances.push_back (instance);
    }
    std::vector<Milliseconds> times;
    std::atomic<bool> freed { false };
    std::thread worker ([&] {
        for (auto* instance : instances)
        {
            const auto start = Clock::now();
            lilv_instance_free (instance);
            times.push_back (Clock::now() - start);
        }
        freed = true;
    });
    if (what.ui == WhileFreeing::pauseIdle)
        std::this_thread::sleep_for (hiddenLength);
    if (what.ui != WhileFreeing::join)
        host.ui.idleUntil (freed);
    worker.join();

    const auto total = std::accumulate (times.begin(), times.end(), Milliseconds {});
    const auto longest = *std::max_element (times.begin(), times.end());
    std::printf ("%s: %zu free(s) took %.1f ms in all, the longest %.1f ms (limit %lld ms in all)\n", what.name,
                 times.size(), total.count(), longest.count(), (long long) what.limit.count());
    if (total <= what.limit)
        return true;
    std::fprintf (stderr, "%s: freeing took %.1f ms, more than %lld ms\n", what.name, total.count(),
                  (long long) what.limit.count());
    return false;
}

bool runCases (Host& host, const std::vector<const Case*>& chosen)
{
    bool passed = true;
    for (const auto* what : chosen)
        passed = runCase (host, *what) && passed;
    return passed;
}

int runWithUi (LilvWorld* world, const std::string& bundle, const std::string& uri, const std::vector<const Case*>& chosen)
{
    UridMap urids;
    const auto loaded = loadPlugin (world, bundle, uri, urids);
    if (! loaded)
        return 1;
    const ParentWindow window;
    if (! window.isOpen())
    {
        std::fprintf (stderr, "no X display to open the UI on\n");
        return 1;
    }
    HostFeatures features (urids);
    PortBuffers ports (world, loaded->plugin, urids);
    LilvInstance* shown = lilv_plugin_instantiate (loaded->plugin, sampleRate, features.get());
    if (shown == nullptr)
    {
        std::fprintf (stderr, "the plug-in did not instantiate\n");
        return 1;
    }
    ports.connect (shown);
    lilv_instance_activate (shown);
    bool passed = false;
    if (auto ui = PluginUi::open (world, loaded->plugin, shown, urids, window))
    {
        Host host { loaded->plugin, features, ports, loaded->parameter, *ui };
        passed = runCases (host, chosen);
    }
    lilv_instance_deactivate (shown);
    lilv_instance_free (shown);
    return passed ? 0 : 1;
}

std::optional<std::vector<const Case*>> chooseCases (int count, char** names)
{
    std::vector<const Case*> chosen;
    for (int i = 0; i < count; ++i)
    {
        const auto found = std::find_if (std::begin (cases), std::end (cases),
                                         [&] (const Case& c) { return std::string (c.name) == names[i]; });
        if (found == std::end (cases))
            return std::nullopt;
        chosen.push_back (found);
    }
    if (chosen.empty())
        for (const auto& c : cases)
            chosen.push_back (&c);
    return chosen;
}
} // namespace

int main (int argc, char** argv)
{
    const auto chosen = argc >= 3 ? chooseCases (argc - 3, argv + 3) : std::nullopt;
    if (! chosen)
    {
        std::fprintf (stderr, "usage: %s <bundle folder> <plug-in URI> [join|no-idle|keep-idle|twenty ...]\n", argv[0]);
        return 2;
    }
    // The plug-in keeps its settings and presets under HOME: never the user's.
    const kavro::test::TempHome home;
    LilvWorld* world = lilv_world_new();
    const int status = runWithUi (world, argv[1], argv[2], *chosen);
    lilv_world_free (world);
    return status;
}
