// Test entry point: every test process runs with HOME at a fresh temporary folder, so JUCE's
// per-user folders (~/.config) never reach the real home, and with JUCE's GUI initialised.
#include "TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
// A window test run beside others on a pool of virtual displays (DISPLAYS: their numbers, space
// separated; tests/common/virtual-displays.sh) takes one that no other test process holds: the
// first whose lock it gets. The lock lasts as long as the process; at most as many tests run at
// once as there are displays, so one comes free.
void takeDisplayFromPool()
{
    const auto* pool = std::getenv ("DISPLAYS");
    if (pool == nullptr)
        return;

    std::vector<std::string> numbers;
    std::istringstream words (pool);
    for (std::string number; words >> number;)
        numbers.push_back (number);

    for (;;)
    {
        for (const auto& number : numbers)
        {
            const auto lockFile = "/tmp/.kavro-display-" + number + ".lock";
            const auto fd = open (lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            if (flock (fd, LOCK_EX | LOCK_NB) == 0)
            {
                setenv ("DISPLAY", (":" + number).c_str(), 1);
                return; // the descriptor stays open, and the lock held, until the process ends
            }
            close (fd);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}
} // namespace

int main (int argc, char** argv)
{
    kavro::test::TempHome home;
    takeDisplayFromPool();
    ::testing::InitGoogleTest (&argc, argv);
    installHarmlessXErrorHandler();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
