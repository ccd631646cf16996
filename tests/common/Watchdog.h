#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace kavro::test
{
// Ends the program with a message when what it watches is not over in time: a hang fails the test
// instead of stalling the run.
class Watchdog
{
public:
    Watchdog (const char* what, std::chrono::seconds limit)
        : thread ([this, what, limit] {
              std::unique_lock<std::mutex> lock (mutex);
              if (ended.wait_for (lock, limit, [this] { return over; }))
                  return;
              std::fprintf (stderr, "%s: hangs: not over after %lld s\n", what, (long long) limit.count());
              std::fflush (stdout);
              _exit (1);
          })
    {}

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            over = true;
        }
        ended.notify_one();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    std::thread thread;
};
} // namespace kavro::test
