#include "StandaloneQuitSignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr std::int64_t nsPerSecond = 1'000'000'000;
constexpr std::int64_t sameRequestNs = nsPerSecond; // signals this close to the first are one request

// What the handlers touch, from whichever thread the signal lands on: a lock-free time of the
// first signal (0 until one came) and the write end of a pipe that never blocks. The pipe lives
// as long as the process, so a late signal never writes to a descriptor reused for a file.
static_assert (std::atomic<std::int64_t>::is_always_lock_free);
std::atomic<std::int64_t> firstSignalNs { 0 };
int quitSignalPipe[2] { -1, -1 };

// clock_gettime is async-signal-safe; never 0, which means "no signal yet".
std::int64_t monotonicNs()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return std::max<std::int64_t> (1, std::int64_t (now.tv_sec) * nsPerSecond + now.tv_nsec);
}

extern "C" void onQuitSignal (int signal)
{
    const auto savedErrno = errno;
    const auto now = monotonicNs();
    auto first = std::int64_t { 0 };
    if (firstSignalNs.compare_exchange_strong (first, now))
    {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write (quitSignalPipe[1], &byte, 1);
    }
    else if (now - first >= sameRequestNs)
    {
        _exit (128 + signal);
    }
    errno = savedErrno;
}

bool startedIgnoring (int signal)
{
    struct sigaction current {};
    return sigaction (signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handleQuitSignal (int signal)
{
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (signal, &action, nullptr);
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
    handleQuitSignal (SIGINT);
    for (const auto signal : { SIGTERM, SIGHUP })
        if (! startedIgnoring (signal))
            handleQuitSignal (signal);
}

StandaloneQuitSignals::~StandaloneQuitSignals()
{
    if (quitSignalPipe[0] >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (quitSignalPipe[0]);
}
