#include "StandaloneQuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// What the handlers touch, from whichever thread the signal lands on: a lock-free flag and the
// write end of a pipe that never blocks.
static_assert (std::atomic<bool>::is_always_lock_free);
std::atomic<bool> quitSignalReceived { false };
int quitSignalPipe[2] { -1, -1 };

extern "C" void onQuitSignal (int signal)
{
    if (quitSignalReceived.exchange (true))
        _exit (128 + signal);

    const auto savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write (quitSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

void setQuitSignalHandler (int signal, void (*handler) (int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (signal, &action, nullptr);
}

bool startedIgnoring (int signal)
{
    struct sigaction current {};
    return sigaction (signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
} // namespace

StandaloneQuitSignals::StandaloneQuitSignals (std::function<void()> quitRequested)
    : onQuitRequested (std::move (quitRequested))
{
    jassert (quitSignalPipe[0] < 0); // one per process
    if (pipe2 (quitSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (quitSignalPipe[0], [this] (int fd)
    {
        char bytes[8];
        while (::read (fd, bytes, sizeof (bytes)) > 0) {}
        onQuitRequested();
    });

    // JUCE's own interrupt handler quits without a word to the application, so it is replaced.
    handledSignals.push_back (SIGINT);
    for (const auto signal : { SIGTERM, SIGHUP })
        if (! startedIgnoring (signal))
            handledSignals.push_back (signal);

    for (const auto signal : handledSignals)
        setQuitSignalHandler (signal, onQuitSignal);
}

StandaloneQuitSignals::~StandaloneQuitSignals()
{
    // The handlers go before the pipe they write to.
    for (const auto signal : handledSignals)
        setQuitSignalHandler (signal, SIG_DFL);

    if (quitSignalPipe[0] < 0)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (quitSignalPipe[0]);
    for (auto& end : quitSignalPipe)
    {
        ::close (end);
        end = -1;
    }
}
