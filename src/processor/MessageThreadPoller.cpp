/*
 * Runs a callback from a timer when a flag is raised, and closes that path under the lock the
 * callback runs in.
 */
#include "MessageThreadPoller.h"

namespace Qorvane::rt
{
MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToRun)
    : callback (std::move (callbackToRun))
{
}

MessageThreadPoller::~MessageThreadPoller()
{
    stop();
    callback = nullptr;
}

void MessageThreadPoller::stop()
{
    stopTimer();
    // A callback in progress holds this lock, so stop() waits here.
    const juce::ScopedLock sl (callbackLock);
    stopped = true;
    pending.store (false);
}

void MessageThreadPoller::timerCallback()
{
    const juce::ScopedLock sl (callbackLock);
    if (! stopped && pending.exchange (false) && callback != nullptr)
        callback();
}
} // namespace Qorvane::rt
