#pragma once

#include <juce_events/juce_events.h>
#include <chrono>
#include <optional>

namespace Qorvane::rt
{
// Keeps the message thread between two messages while its owner is destroyed on another thread.
// A host may destroy a plug-in on its own thread while the message thread is inside one of the
// plug-in's timers or updaters (JUCE's LV2 wrapper runs a message thread of its own), and a JUCE
// timer stopped off the message thread may still be in its callback. The owner declares this
// object before the members it guards and calls hold() first in its destructor: the message
// manager then stays locked until those members are gone. On the message thread, or without a
// message manager, there is nothing to wait for.
//
// The wait is bounded. While an editor is open, JUCE's LV2 and VST3 wrappers make the host's UI
// thread the message thread, and messages run only when the host lets them: a host that waits
// on its UI thread for the thread freeing the plug-in would never give the lock.
class MessageThreadHold
{
public:
    static constexpr std::chrono::milliseconds longestWait { 1000 };
    // The wait while the message thread is thought stalled: long enough for a thread that has just
    // resumed to finish its current message and those queued during the stall.
    static constexpr std::chrono::milliseconds stalledWait { 30 };

    MessageThreadHold() = default;

    // Waits until the message thread has finished its current message and holds it there, for
    // longestWait at most. After a wait has run out, later holds wait stalledWait at most until the
    // message thread is seen dispatching again.
    void hold();

private:
    // Released when this object is destroyed, after the members declared behind it.
    std::optional<juce::MessageManager::Lock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
} // namespace Qorvane::rt
