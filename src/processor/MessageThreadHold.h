#pragma once

#include <juce_events/juce_events.h>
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
class MessageThreadHold
{
public:
    MessageThreadHold() = default;

    // Waits until the message thread has finished its current message and holds it there.
    void hold();

private:
    // Released when this object is destroyed, after the members declared behind it.
    std::optional<juce::MessageManager::Lock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
} // namespace Qorvane::rt
