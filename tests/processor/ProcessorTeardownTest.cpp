// A host that frees the plug-in on its own thread while the message thread, a thread of JUCE's
// LV2 wrapper, runs the processor's timers. The sanitizer build runs this program too, where any
// access to a freed processor ends it.
#include "processor/KavroAudioProcessor.h"
#include "stateformat/ParameterIds.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>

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

// Holds the message thread inside the parameter tree's timer: the timer writes each moved value
// into the tree, whose listeners it calls on the way. Once armed, the next such call on the
// message thread waits there until the processor is destroyed, or 100 ms at most, and notes
// whether the processor was gone before the timer went on.
class TimerCallbackHold : public juce::ValueTree::Listener
{
public:
    void arm()
    {
        held = false;
        destroyed = false;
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

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread() || ! armed.exchange (false))
            return;

        held = true;
        gone.wait (100);
        destroyedWhileHeld = destroyedWhileHeld || destroyed;
        left.signal();
    }

    std::atomic<bool> armed { false }, held { false }, destroyed { false }, destroyedWhileHeld { false };
    juce::WaitableEvent left, gone;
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
} // namespace

TEST (ProcessorTeardown, DestroyedOnTheHostsThreadWaitsForTheParameterTreesTimer)
{
    PluginMessageThread messageThread;
    TimerCallbackHold hold;
    juce::Random random (36);

    for (int cycle = 0; cycle < 12; ++cycle)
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
        processor.reset();
        hold.processorDestroyed();
        ASSERT_TRUE (hold.waitUntilLeft());
        ASSERT_FALSE (hold.wasDestroyedWhileHeld()) << "cycle " << cycle << ": destroyed inside its own timer";
    }
}
