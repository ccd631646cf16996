#include "MessageThreadHold.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace Qorvane::rt
{
namespace
{
// Set when a wait has run out, for every instance in the process; cleared by the message that
// wait leaves behind, once the message thread dispatches again.
std::atomic<bool> messageThreadStalled { false };

// Queued behind the abandoned lock's message. It touches nothing but the flag above: it may be
// dispatched long after the hold that posted it is gone. Whether dispatched, refused by a loop
// that has quit or dropped with the queue when JUCE shuts down, the flag is cleared as it goes.
struct DispatchResumed final : juce::MessageManager::MessageBase
{
    ~DispatchResumed() override { messageThreadStalled = false; }
    void messageCallback() override {}
};

enum class Entry { entered, refused, timedOut };

// Lock::tryEnter() waits until the message thread takes the lock's message or the lock is
// aborted: a waiter aborts it once the bound has passed. JUCE's lock leaves its message in the
// queue to be dispatched as a no-op.
Entry tryEnterWithin (const juce::MessageManager::Lock& lock, std::chrono::milliseconds bound)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool entryReturned = false, aborted = false;
    std::thread waiter;
    try
    {
        waiter = std::thread ([&] {
            std::unique_lock<std::mutex> guard (mutex);
            if (! returned.wait_for (guard, bound, [&] { return entryReturned; }))
            {
                aborted = true;
                lock.abort();
            }
        });
    }
    catch (const std::system_error&)
    {
        return Entry::timedOut; // no thread to time the wait with: as good as a stalled one
    }

    const auto entered = lock.tryEnter();
    {
        const std::lock_guard<std::mutex> guard (mutex);
        entryReturned = true;
    }
    returned.notify_one();
    waiter.join();
    return entered ? Entry::entered : (aborted ? Entry::timedOut : Entry::refused);
}
} // namespace

void MessageThreadHold::hold()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || lock.has_value())
        return;

    // On the message thread, or where the lock is already held, the lock is taken at once.
    if (messageManager->currentThreadHasLockedMessageManager())
    {
        lock.emplace().enter();
        return;
    }

    // A message thread that does not take the lock within the bound is not running this
    // plug-in's timers: it is blocked on the host (a UI thread waiting for the thread that
    // frees the plug-in), or the host has stopped calling its idle. There is nothing to guard
    // against, and waiting longer would hang the host. A refusal comes at once, where the
    // message loop has been told to quit.
    //
    // Once a wait has run out, the next still try, briefly: a message thread that has just
    // resumed runs the timers queued during the stall before it reaches the message that clears
    // the flag, and a free must not cut one of them off. A message of the plug-in's that runs
    // longer than the short wait, just as the thread comes back, is the bound's accepted cost.
    switch (tryEnterWithin (lock.emplace(), messageThreadStalled ? stalledWait : longestWait))
    {
        case Entry::entered:
            return;
        case Entry::timedOut:
            if (! messageThreadStalled.exchange (true))
                (new DispatchResumed())->post();
            break;
        case Entry::refused:
            break;
    }
    lock.reset();
}
} // namespace Qorvane::rt
