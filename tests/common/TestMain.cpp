// Test entry point: every test process runs with HOME at a fresh temporary folder, so JUCE's
// per-user folders (~/.config) never reach the real home, and with JUCE's GUI initialised.
#include "TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace
{
// Outside a standalone app JUCE installs no X error handler, and Xlib's default one ends the
// process on the first error a bare X server reports (a window manager feature it lacks, say).
// Errors are answered, not fatal, in a test.
int ignoreXError (void*, void*)
{
    return 0;
}

void installHarmlessXErrorHandler()
{
    using Handler = int (*) (void*, void*);
    using SetErrorHandler = Handler (*) (Handler);

    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler (ignoreXError);
}
// A window test run by CTest with a pool of displays gets one of its own
// ("id:<display number>,slots:1"), so several run side by side.
void useDisplayFromCTest()
{
    const auto* group = std::getenv ("CTEST_RESOURCE_GROUP_0_DISPLAY");

    if (group == nullptr)
        return;

    const std::string assigned (group);
    const auto idStart = assigned.find ("id:");

    if (idStart == std::string::npos)
        return;

    const auto id = assigned.substr (idStart + 3, assigned.find (',', idStart) - idStart - 3);
    setenv ("DISPLAY", (":" + id).c_str(), 1);
}
} // namespace

int main (int argc, char** argv)
{
    kavro::test::TempHome home;
    useDisplayFromCTest();
    ::testing::InitGoogleTest (&argc, argv);
    installHarmlessXErrorHandler();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
