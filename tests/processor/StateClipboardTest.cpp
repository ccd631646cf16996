// The A/B state menu's actions on the processor: copy and paste through the process-wide
// clipboard (also between two instances), copying one slot to the other, and reset.
#include "StateTestSupport.h"
#include "processor/StateClipboard.h"

#include <gtest/gtest.h>

using namespace kavro::test;

// Two instances of the plug-in in one process, both prepared, with the clipboard emptied.
class StateClipboardTest : public ::testing::Test
{
protected:
    StateClipboardTest()
    {
        StateClipboard::get().store ({});
        for (auto* p : { &one, &two })
        {
            p->prepareToPlay (48000.0, 512);
            endSuppression (*p);
        }
    }

    static juce::uint32 mask (KavroAudioProcessor& p, int slot) { return p.getStateSlots().getDirtyMask (slot); }

    KavroAudioProcessor one, two;
};

TEST_F (StateClipboardTest, NothingPastesBeforeAnyCopy)
{
    const auto before = saveState (two);
    for (auto* p : { &one, &two })
    {
        EXPECT_FALSE (p->canPasteState());
        EXPECT_FALSE (p->pasteStateIntoSlot (0));
        EXPECT_FALSE (p->pasteStateIntoSlot (1));
    }
    EXPECT_EQ (saveState (two), before);
}

TEST_F (StateClipboardTest, ACopyInOneInstancePastesIntoAnother)
{
    setReal (one, "clampCeilDb", -6.0f);
    setReal (one, "tube", 1.0f);
    one.getStateSlots().setSlotPresetPath (0, "User/Mine");
    ASSERT_NE (mask (one, 0), 0u);
    ASSERT_TRUE (one.copySlotState (0));
    EXPECT_TRUE (two.canPasteState());

    // Into the inactive slot B: stored, not live.
    ASSERT_TRUE (two.pasteStateIntoSlot (1));
    EXPECT_EQ (realValue (two, "clampCeilDb"), 0.0f);
    EXPECT_EQ ((float) slotValue (two, 1, "clampCeilDb"), -6.0f);
    EXPECT_EQ (two.getSlotPresetPath (1), "User/Mine");
    EXPECT_NE (mask (two, 1), 0u);

    // Switching to B brings the copied values and the exact change bits of the copy.
    two.selectSlotB();
    EXPECT_EQ (realValue (two, "clampCeilDb"), -6.0f);
    EXPECT_EQ (realValue (two, "tube"), 1.0f);
    EXPECT_EQ (mask (two, 1), mask (one, 0));
}

TEST_F (StateClipboardTest, PastingIntoTheActiveSlotIsLiveAtOnce)
{
    setReal (one, "inGainDb", 5.0f);
    one.getStateSlots().setSlotPresetPath (0, "User/Loud");
    ASSERT_TRUE (one.copySlotState (0));

    two.selectSlotB();
    endSuppression (two);
    two.stateJustApplied = false;
    ASSERT_TRUE (two.pasteStateIntoSlot (1));
    EXPECT_EQ (realValue (two, "inGainDb"), 5.0f);
    EXPECT_TRUE (two.stateJustApplied.load());
    EXPECT_EQ (two.getSlotPresetPath (1), "User/Loud");
    EXPECT_NE (mask (two, 1), 0u);
    EXPECT_EQ (realValue (two, "bypassOn"), 0.0f);
}

TEST_F (StateClipboardTest, AnEmptyKeyCopiesAsTheDefaultPreset)
{
    one.getStateSlots().setSlotPresetPath (1, "  ");
    ASSERT_TRUE (one.copySlotState (1));
    EXPECT_EQ (StateClipboard::get().read().meta.presetKey, "Factory/Default");
    ASSERT_TRUE (two.pasteStateIntoSlot (1));
    EXPECT_EQ (two.getSlotPresetPath (1), "Factory/Default");
}

TEST_F (StateClipboardTest, ResettingTheInactiveSlotTouchesNoLiveParameterAndSurvivesAProjectSave)
{
    setReal (one, "mode", 1.0f);
    one.copyActiveSlotToOther();
    one.getStateSlots().setSlotPresetPath (1, "User/Mine");
    setReal (one, "inGainDb", 3.0f);
    std::vector<float> liveValues;
    for (auto* id : trackedParamIds)
        liveValues.push_back (parameter (one, id).getValue());
    const auto maskOfA = mask (one, 0);
    one.stateJustApplied = false;

    ASSERT_TRUE (one.resetSlotToDefault (1));
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        EXPECT_EQ (parameter (one, trackedParamIds[i]).getValue(), liveValues[i]) << trackedParamIds[i];
    EXPECT_FALSE (one.stateJustApplied.load());
    EXPECT_EQ (mask (one, 0), maskOfA);
    EXPECT_EQ (one.getSlotPresetPath (1), "Factory/Default");

    // A project save and restore, then a switch: the defaults, unmodified.
    restoreState (two, saveState (one));
    two.selectSlotB();
    EXPECT_EQ (two.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (realValue (two, "inGainDb"), 0.0f);
    EXPECT_EQ (realValue (two, "mode"), 0.0f);
    two.getStateSlots().recomputeDirtyMask (1);
    EXPECT_EQ (mask (two, 1), 0u);
}

TEST_F (StateClipboardTest, ResettingTheActiveSlotShowsTheDefaultUnmarked)
{
    setReal (one, "clampCeilDb", -9.0f);
    one.getStateSlots().setSlotPresetPath (0, "User/Mine");
    ASSERT_TRUE (one.resetSlotToDefault (0));
    EXPECT_EQ (realValue (one, "clampCeilDb"), 0.0f);
    EXPECT_EQ (one.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (mask (one, 0), 0u);
}

// A slot reset while inactive has no starting point until it becomes active. Pasting or copying it
// into the active slot gives that slot a starting point from the values applied, so edits show.
TEST_F (StateClipboardTest, AStateWithoutStartingPointStillShowsLaterEdits)
{
    struct Move
    {
        const char* what;
        std::function<bool (KavroAudioProcessor&)> run;
    };
    const Move moves[] {
        { "paste", [] (KavroAudioProcessor& p) { return p.copySlotState (1) && p.pasteStateIntoSlot (0); } },
        { "copy B to A", [] (KavroAudioProcessor& p) { return p.copySlot (1, 0); } },
    };

    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.what);
        setReal (one, "inGainDb", 6.0f);
        ASSERT_TRUE (one.resetSlotToDefault (1));
        ASSERT_FALSE (one.getStateSlots().hasStartingPoint (1));

        ASSERT_TRUE (move.run (one));
        EXPECT_EQ (realValue (one, "inGainDb"), 0.0f);
        EXPECT_TRUE (one.getStateSlots().hasStartingPoint (0));
        EXPECT_EQ (mask (one, 0), 0u);

        endSuppression (one);
        setReal (one, "inGainDb", -2.0f);
        EXPECT_NE (mask (one, 0), 0u);
        one.getStateSlots().recomputeDirtyMask (0);
        EXPECT_EQ (mask (one, 0), 1u << 0);
    }
}

TEST_F (StateClipboardTest, AFailedCopyToTheOtherSlotChangesNothing)
{
    const WithoutDefaultPreset noDefaultPreset;
    KavroAudioProcessor fresh; // never prepared: slot B holds no state
    fresh.getStateSlots().setSlotPresetPath (0, "User/Kept");
    EXPECT_FALSE (fresh.copySlot (1, 0));
    EXPECT_FALSE (fresh.copySlotState (1));
    EXPECT_EQ (fresh.getSlotPresetPath (0), "User/Kept");
    EXPECT_FALSE (fresh.canPasteState());
}
