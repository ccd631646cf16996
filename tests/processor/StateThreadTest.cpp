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
    EXPECT_LE (mask, 0x7fffu);
    std::vector<float> baseline;
    p.readSlotBaseline (active, baseline);
    juce::uint32 exact = 0;
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        if (std::abs (baseline[i] - p.apvts.getParameter (trackedParamIds[i])->getValue()) > 0.0f)
            exact |= 1u << i;
    EXPECT_EQ (mask & ~exact, 0u); // never marks a parameter that equals its starting point
}
