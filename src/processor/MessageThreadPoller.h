#pragma once

#include <juce_events/juce_events.h>
#include <atomic>
#include <functional>

namespace Qorvane::rt
{
// Carries work from any thread to the message thread: request() raises a flag without
// locking or allocating; a message-thread timer runs the callback once per raised flag.
class MessageThreadPoller : private juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    using juce::Timer::startTimer;
    using juce::Timer::isTimerRunning;

    void request() noexcept { pending.store (true); }
    bool isPending() const noexcept { return pending.load(); }
    void clearPending() noexcept { pending.store (false); }

    // Stops the timer and waits for a callback in progress on the message thread, so that
    // an owner destroyed on another thread is never called back afterwards.
    void stop();

private:
    void timerCallback() override;

    std::function<void()> callback;
    std::atomic<bool> pending { false };
    juce::CriticalSection callbackLock;
    bool stopped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadPoller)
};
} // namespace Qorvane::rt
