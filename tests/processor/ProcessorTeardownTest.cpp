// A host that frees the plug-in on its own thread while the message thread, a thread of JUCE's
// LV2 wrapper, runs the processor's timers, or while it dispatches nothing at all, as a host's UI
// thread waiting for the freeing thread. The sanitizer build runs this program too, where any
// access to a freed processor ends it.
#include "processor/KavroAudioProcessor.h"
#include "processor/MessageThreadHold.h"
#include "stateformat/ParameterIds.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own: dispatches one message of the system queue (juce_linux_Messaging.cpp).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The message thread as JUCE's LV2 wrapper runs it: a thread of its own that dispatches until it
// is stopped. The test's thread plays the host's.
class PluginMessageThread : public juce::Thread
{
public:
    PluginMessageThread() : juce::Thread ("plug-in message thread")
    {
        startThread();
        started.wait (10000);
    }

    ~PluginMessageThread() override
    {
        stopThread (-1);
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

private:
    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        started.signal();
        while (! threadShouldExit())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    juce::WaitableEvent started;
};

// Records, when the processor's members drop it, whether the thread destroying them still holds
// the message thread: a timer callback that started after the hold was let go could meet them
// half destroyed.
class MemberProbe : public juce::ReferenceCountedObject
{
public:
    explicit MemberProbe (std::atomic<int>& outcomeToSet) : outcome (outcomeToSet) {}
    ~MemberProbe() override
    {
        outcome = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager() ? droppedHeld : droppedFree;
    }

    enum { alive, droppedHeld, droppedFree };

private:
    std::atomic<int>& outcome;
};

// Holds the message thread inside the parameter tree's timer: the timer writes each moved value
// into the tree, whose listeners it calls on the way. Once armed, the next such call on the
// message thread puts a MemberProbe into the tree, then waits there until the processor is
// destroyed, or holdMs at most, and notes whether the processor was gone before the timer went on.
class TimerCallbackHold : public juce::ValueTree::Listener
{
public:
    explicit TimerCallbackHold (int holdMsToUse = 300) : holdMs (holdMsToUse) {}

    void arm()
    {
        held = false;
        destroyed = false;
        probe = MemberProbe::alive;
        left.reset();
        gone.reset();
        armed = true;
    }

    bool isHeld() const { return held; }
    void processorDestroyed()
    {
        destroyed = true;
        gone.signal();
    }
    bool waitUntilLeft() { return left.wait (5000); }
    bool wasDestroyedWhileHeld() const { return destroyedWhileHeld; }
    int probeOutcome() const { return probe; }

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread() || ! armed.exchange (false))
            return;

        tree.getRoot().setProperty ("teardownProbe", new MemberProbe (probe), nullptr);
        held = true;
        gone.wait (holdMs);
        destroyedWhileHeld = destroyedWhileHeld || destroyed;
        left.signal();
    }

    const int holdMs;
    std::atomic<bool> armed { false }, held { false }, destroyed { false }, destroyedWhileHeld { false };
    std::atomic<int> probe { MemberProbe::alive };
    juce::WaitableEvent left, gone;
};

// The message thread blocked in a message until this object goes, as a host's UI thread that
// waits for the thread freeing the plug-in: under an open editor it is the message thread.
class BlockedMessageThread
{
public:
    BlockedMessageThread()
    {
        juce::MessageManager::callAsync ([this] {
            blocked.signal();
            release.wait (releaseAfterMs);
            left.signal();
        });
        blockedInTime = blocked.wait (5000);
    }

    ~BlockedMessageThread()
    {
        release.signal();
        left.wait (-1);
    }

    bool isBlocked() const { return blockedInTime; }

private:
    // Without the bound, the processor's destructor would wait this long.
    static constexpr int releaseAfterMs = 5000;
    juce::WaitableEvent blocked, release, left;
    bool blockedInTime = false;
};

std::unique_ptr<KavroAudioProcessor> makeLv2Processor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    auto p = std::make_unique<KavroAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

// Blocks of 256 samples at 48 kHz, in about real time, with the input gain moving every block,
// until the predicate holds.
void runBlocksUntil (KavroAudioProcessor& p, const std::function<bool()>& done)
{
    auto* gain = p.apvts.getParameter (ParamIds::inGainDb);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; ! done(); ++block)
    {
        gain->setValueNotifyingHost ((float) (block % 50) / 50.0f);
        buffer.clear();
        p.processBlock (buffer, midi);
        juce::Thread::sleep (5);
    }
}

double millisecondsToDestroy (std::unique_ptr<KavroAudioProcessor>& processor)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor.reset();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// Destroys the processor on this thread while the message thread is held in its timer, and checks
// that the timer was left first and the members went with the message thread held.
void destroyOnceHeld (std::unique_ptr<KavroAudioProcessor>& processor, TimerCallbackHold& hold, int cycle)
{
    processor.reset();
    hold.processorDestroyed();
    ASSERT_TRUE (hold.waitUntilLeft());
    ASSERT_FALSE (hold.wasDestroyedWhileHeld()) << "cycle " << cycle << ": destroyed inside its own timer";
    ASSERT_EQ (hold.probeOutcome(), MemberProbe::droppedHeld)
        << "cycle " << cycle << ": members destroyed while the message thread ran on";
}

// Runs a prepared processor for 100-400 ms, holds the message thread inside the parameter tree's
// timer and destroys the processor on this thread meanwhile.
void destroyWhileTheTimerIsHeld (TimerCallbackHold& hold, juce::Random& random, int cycle)
{
    auto processor = makeLv2Processor();
    processor->apvts.state.addListener (&hold);
    processor->prepareToPlay (48000.0, 256);
    const auto end = juce::Time::getMillisecondCounter() + 100 + (juce::uint32) random.nextInt (300);
    runBlocksUntil (*processor, [end] { return juce::Time::getMillisecondCounter() >= end; });

    hold.arm();
    const auto until = juce::Time::getMillisecondCounter() + 5000;
    runBlocksUntil (*processor, [&] { return hold.isHeld() || juce::Time::getMillisecondCounter() >= until; });
    ASSERT_TRUE (hold.isHeld()) << "cycle " << cycle << ": the parameter tree's timer did not run";
    destroyOnceHeld (processor, hold, cycle);
}
} // namespace

TEST (ProcessorTeardown, DestroyedOnTheHostsThreadWaitsForTheParameterTreesTimer)
{
    PluginMessageThread messageThread;
    TimerCallbackHold hold;
    juce::Random random (36);

    for (int cycle = 0; cycle < 12; ++cycle)
    {
        destroyWhileTheTimerIsHeld (hold, random, cycle);
        if (HasFatalFailure())
            return;
    }
}

// A message thread that dispatches nothing while the host frees (a UI thread joining the thread
// that frees, or a host that has stopped calling idle) holds up the first free for the bound and
// each later one for the short wait only, until it dispatches again; from then on a free waits
// for it again.
TEST (ProcessorTeardown, AMessageThreadThatStopsDispatchingHoldsTheHostUpOnceAndBriefly)
{
    PluginMessageThread messageThread;
    std::vector<std::unique_ptr<KavroAudioProcessor>> processors;
    for (int i = 0; i < 21; ++i)
        processors.push_back (makeLv2Processor());

    {
        const BlockedMessageThread blocked;
        ASSERT_TRUE (blocked.isBlocked());
        const auto first = millisecondsToDestroy (processors[0]);
        EXPECT_GE (first, 750.0) << "the first free did not wait for the message thread";
        EXPECT_LT (first, 1500.0);
        // Each of the twenty more waits briefly (about 30 ms) at most; three seconds cover them and
        // the rest of the work on a loaded machine too, and a free that waits the full bound again
        // exceeds them by far.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (size_t i = 1; i < processors.size(); ++i)
            processors[i].reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 3000.0) << "twenty more frees";
    }

    // A message posted now is dispatched after those the stalled waits left behind.
    juce::WaitableEvent dispatched;
    juce::MessageManager::callAsync ([&] { dispatched.signal(); });
    ASSERT_TRUE (dispatched.wait (5000));
    TimerCallbackHold hold;
    juce::Random random (39);
    destroyWhileTheTimerIsHeld (hold, random, 0);
}

// Once the message thread resumes, it first runs the timers queued while it was blocked, before
// the message that ends the stall: a free in that moment must still wait for the timer running.
TEST (ProcessorTeardown, AFreeAsTheMessageThreadResumesWaitsForTheTimerItRuns)
{
    PluginMessageThread messageThread;
    auto x = makeLv2Processor();
    auto y = makeLv2Processor();
    TimerCallbackHold hold (10);
    y->apvts.state.addListener (&hold);
    {
        const BlockedMessageThread blocked;
        ASSERT_TRUE (blocked.isBlocked());
        x.reset(); // the wait runs out: the message thread counts as stalled
        hold.arm();
        y->apvts.getParameter (ParamIds::inGainDb)->setValueNotifyingHost (0.3f);
    }

    const auto until = juce::Time::getMillisecondCounter() + 5000;
    while (! hold.isHeld() && juce::Time::getMillisecondCounter() < until)
        std::this_thread::yield();
    ASSERT_TRUE (hold.isHeld()) << "the parameter tree's timer did not run";
    destroyOnceHeld (y, hold, 0);
}

// JUCE's LV2 and VST3 wrappers end their message loop and delete the message manager when their
// last instance goes, and make a new one for the next: a stall that ran out as the loop was told
// to quit leaves its message unread, and must not leave the new manager's frees unguarded.
TEST (ProcessorTeardown, AStallAsTheMessageLoopQuitsLeavesTheNextMessageManagerGuarded)
{
    {
        PluginMessageThread messageThread;
        auto processor = makeLv2Processor();
        const BlockedMessageThread blocked;
        ASSERT_TRUE (blocked.isBlocked());
        std::thread quit ([] {
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
        const auto ms = millisecondsToDestroy (processor);
        quit.join();
        ASSERT_GE (ms, 750.0) << "the free did not wait until the loop was told to quit";
    }

    juce::MessageManager::deleteInstance();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    PluginMessageThread messageThread;
    TimerCallbackHold hold;
    juce::Random random (42);
    destroyWhileTheTimerIsHeld (hold, random, 0);
}
