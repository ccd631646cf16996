/*
 * The message loop is run by hand in short slices, because timer ticks and asynchronous change
 * messages are delivered only while the loop runs on the test's own thread. The poller tests set
 * requests, pump the loop, and count how often the callback ran. They pump a little longer after
 * the expected run, so that a surplus run would show. The last test applies the same waiting to
 * the processor and its change broadcasts.
 */
#include "processor/MessageThreadPoller.h"
#include "processor/KavroAudioProcessor.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// Runs the message loop until the predicate holds or the time is up.
bool pumpUntil (std::function<bool()> done, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // The predicate is checked before each 5 ms slice, so a condition that already holds returns
    // without dispatching anything.
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    // Asking once more counts a condition that was met in the very last slice.
    return done();
}

void pumpFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

TEST (MessageThreadPoller, RequestsWithinOnePeriodCollapseIntoOneRun)
{
    int runs = 0;
    Qorvane::rt::MessageThreadPoller poller ([&] { ++runs; });
    for (int i = 0; i < 10; ++i)
        poller.request();
    poller.startTimer (16);
    ASSERT_TRUE (pumpUntil ([&] { return runs > 0; }));
    // 80 ms is about five periods of 16 ms, time enough for a second run to appear if one were
    // still owed.
    pumpFor (80);
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (poller.isPending());
}

TEST (MessageThreadPoller, RequestDuringCallbackRunsOnceMoreOnNextTick)
{
    int runs = 0;
    Qorvane::rt::MessageThreadPoller* self = nullptr;
    Qorvane::rt::MessageThreadPoller poller ([&] { if (++runs == 1) self->request(); });
    // The pointer is set before the timer starts, so the callback cannot find it null.
    self = &poller;
    poller.request();
    poller.startTimer (16);
    // The wait ends at the second run; the exact count after the extra pumping then rules out a
    // third.
    ASSERT_TRUE (pumpUntil ([&] { return runs >= 2; }));
    pumpFor (80);
    EXPECT_EQ (runs, 2);
}

TEST (MessageThreadPoller, RequestFromAnotherThreadReachesTheMessageThread)
{
    std::atomic<bool> ranOnMessageThread { false };
    Qorvane::rt::MessageThreadPoller poller ([&] {
        ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });
    poller.startTimer (16);
    // The thread has ended before the loop is pumped, so the request has to outlive the thread
    // that made it.
    std::thread ([&] { poller.request(); }).join();
    ASSERT_TRUE (pumpUntil ([&] { return ranOnMessageThread.load(); }));
}

TEST (MessageThreadPoller, NoRunAfterStopOrDestructionWithRequestPending)
{
    int runs = 0;
    {
        Qorvane::rt::MessageThreadPoller poller ([&] { ++runs; });
        poller.startTimer (16);
        poller.request();
        poller.stop();
        EXPECT_FALSE (poller.isPending());
        // A request made after the stop may be recorded, but must not lead to a run.
        poller.request();
        pumpFor (60);
    }
    {
        Qorvane::rt::MessageThreadPoller poller ([&] { ++runs; });
        poller.startTimer (16);
        // Leaving the scope destroys the poller with this request pending; the loop is pumped only
        // afterwards, while the counter it captured is still alive.
        poller.request();
    }
    pumpFor (60);
    EXPECT_EQ (runs, 0);
}

TEST (MessageThreadPoller, StopFromAnotherThreadWaitsForARunningCallback)
{
    std::atomic<bool> inCallback { false }, release { false }, stopped { false };
    std::atomic<int> runsAfterStop { 0 };
    Qorvane::rt::MessageThreadPoller poller ([&] {
        if (stopped)
            ++runsAfterStop;
        inCallback = true;
        // This holds the message thread inside the callback until the other thread lets go.
        while (! release)
            std::this_thread::yield();
        inCallback = false;
    });
    poller.startTimer (5);
    poller.request();

    std::thread destroyer ([&] {
        while (! inCallback)
            std::this_thread::yield();
        // The release must come before the stop: a stop that waits for the callback would
        // otherwise wait forever on a callback waiting for the release.
        release = true;
        poller.stop();
        // The callback has finished by the time stop returns.
        EXPECT_FALSE (inCallback.load());
        stopped = true;
    });
    pumpUntil ([&] { return stopped.load(); });
    destroyer.join();
    poller.request();
    pumpFor (40);
    EXPECT_EQ (runsAfterStop, 0);
}

TEST (ProcessorAsyncUpdate, BroadcastsOnlyWhenAChangeIsOwed)
{
    KavroAudioProcessor processor;
    struct Counter : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } counter;
    processor.addChangeListener (&counter);

    // Capturing the starting points in the constructor already owes one broadcast.
    processor.getStateSlots().takeChangeNotification();
    // With both marks taken nothing is owed, so the direct call below must stay silent.
    processor.getStateSlots().takeRecomputeRequest();
    processor.handleAsyncUpdate();
    pumpFor (40);
    EXPECT_EQ (counter.count, 0);

    processor.signalStateChanged();
    ASSERT_TRUE (pumpUntil ([&] { return counter.count == 1; }));
    EXPECT_FALSE (processor.getStateSlots().isChangeNotificationPending());
    // The listener is declared after the processor and is destroyed first, so it has to leave the
    // processor's list here.
    processor.removeChangeListener (&counter);
}
