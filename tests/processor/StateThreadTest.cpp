#include "StateTestSupport.h"
#include "processor/ChangeCompare.h"

#include <gtest/gtest.h>
#include <thread>

using namespace kavro::test;

// A host's audio thread automates parameters and runs blocks while the message thread switches
// slots, copies them, saves and restores. Run under ThreadSanitizer in the sanitizer build.
TEST (StateThreads, AutomationDuringSlotSwitchesSavesAndRestores)
{
    KavroAudioProcessor p;
    p.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (11);
        while (! stop)
        {
            auto* id = trackedParamIds[(size_t) random.nextInt (numTrackedParams)];
            p.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());
            buffer.clear();
            p.processBlock (buffer, midi);
            p.stateJustApplied.exchange (false);
            ++blocks;
        }
    });

    juce::MemoryBlock saved;
    for (int round = 0; round < 150; ++round)
    {
        round % 2 == 0 ? p.selectSlotB() : p.selectSlotA();
        if (round % 5 == 0)
            p.getStateInformation (saved);
        if (round % 7 == 0)
            restoreState (p, saved);
        if (round % 11 == 0)
            p.copyActiveSlotToOther();
        endSuppression (p);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // Blocks go on after the last round, so the poller has a recompute to do when they stop.
    for (const auto afterRounds = blocks.load(); blocks < juce::jmax (100, afterRounds + 10);)
        std::this_thread::yield();
    stop = true;
    audio.join();

    // Once the automation has stopped, the poller's next pass leaves the exact mask.
    endSuppression (p);
    EXPECT_TRUE (p.getStateSlots().isRecomputePending()) << "the automation asked for a recompute";
    p.handleAsyncUpdate();
    const auto active = p.getStateSlots().getActiveSlot();
    std::vector<float> baseline;
    p.readSlotBaseline (active, baseline);
    juce::uint32 exact = 0;
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        if (! valuesEquivalent (p.apvts, trackedParamIds[i], p.apvts.getParameter (trackedParamIds[i])->getValue(), baseline[i]))
            exact |= bit ((int) i);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (active), exact);

    // Afterwards the listener alone keeps the marks: a parameter is marked when it leaves its
    // starting point and unmarked when it comes back; the others' marks stay.
    auto* moved = p.apvts.getParameter (trackedParamIds[0]);
    const auto away = baseline[0] < 0.5f ? 1.0f : 0.0f;
    for (const auto& [value, marked] : { std::pair { away, true }, { baseline[0], false }, { away, true } })
    {
        moved->setValueNotifyingHost (value);
        const auto mask = p.getStateSlots().getDirtyMask (active);
        EXPECT_EQ ((mask & bit (0)) != 0, marked) << trackedParamIds[0] << " at " << value;
        EXPECT_EQ (mask & ~bit (0), exact & ~bit (0));
    }
}

// Hosts may destroy the plug-in off the message thread while its poller is busy; no change
// message may reach a listener after that.
TEST (StateThreads, DestroyedOnAnotherThreadWhileItsPollerIsBusy)
{
    struct Listener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { callbacksAfterDestruction += destroyed ? 1 : 0; }
        bool destroyed = false;
        int callbacksAfterDestruction = 0;
    };

    Listener listener;
    for (int round = 0; round < 20; ++round)
    {
        auto processor = std::make_unique<KavroAudioProcessor>();
        processor->addChangeListener (&listener);
        listener.destroyed = false;
        processor->signalStateChanged();
        std::atomic<bool> destroyed { false };
        std::thread destroyer ([&] { processor.reset(); destroyed = true; });
        while (! destroyed)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        destroyer.join();
        listener.destroyed = true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    }
    EXPECT_EQ (listener.callbacksAfterDestruction, 0);
}
