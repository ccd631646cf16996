// Test entry point: every test process runs with HOME at a fresh temporary folder, so JUCE's
// per-user folders (~/.config) never reach the real home, and with JUCE's GUI initialised.
#include "TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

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
} // namespace

int main (int argc, char** argv)
{
    kavro::test::TempHome home;
    ::testing::InitGoogleTest (&argc, argv);
    installHarmlessXErrorHandler();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
