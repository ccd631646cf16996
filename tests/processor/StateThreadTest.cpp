#include "StateTestSupport.h"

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

    while (blocks < 100)
        std::this_thread::yield();
    stop = true;
    audio.join();

    // Once the automation has stopped, the recompute leaves the exact mask.
    endSuppression (p);
    p.handleAsyncUpdate();
    p.recomputeDirtyMask (p.getStateSlots().getActiveSlot());
    const auto active = p.getStateSlots().getActiveSlot();
    const auto mask = p.getStateSlots().getDirtyMask (active);
    std::vector<float> baseline;
    p.readSlotBaseline (active, baseline);
    juce::uint32 exact = 0;
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        if (std::abs (baseline[i] - p.apvts.getParameter (trackedParamIds[i])->getValue()) > 0.0f)
            exact |= 1u << i;
    EXPECT_EQ (mask & ~exact, 0u); // never marks a parameter that equals its starting point

    // Afterwards the listener still keeps the marks: a parameter put far from its starting point
    // is marked, one put back on it is not.
    auto* far = p.apvts.getParameter (trackedParamIds[0]);
    auto* back = p.apvts.getParameter (trackedParamIds[1]);
    far->setValueNotifyingHost (baseline[0] < 0.5f ? 1.0f : 0.0f);
    back->setValueNotifyingHost (baseline[1]);
    p.recomputeDirtyMask (active);
    const auto marks = p.getStateSlots().getDirtyMask (active);
    EXPECT_NE (marks & 1u, 0u) << trackedParamIds[0];
    EXPECT_EQ (marks & 2u, 0u) << trackedParamIds[1];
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
