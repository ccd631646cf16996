/*
 * Exercises the processor's two state slots: switching, copying, resetting and writing them, and
 * the change mask that tells which parameters differ from a slot's starting point. Edits go in
 * through setReal, and results are read back from the live parameters, the stored slot trees and
 * the masks. Applying a slot opens a suppression window in which the parameter listener sets no
 * mask bits, so a test that edits after a switch ends the window first or calls handleAsyncUpdate
 * for the recompute. Slot 0 is A, slot 1 is B, and A is active at the start.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

using namespace kavro::test;

namespace
{
// Runs the message loop in slices of 5 ms until the condition holds or the time is up, so it must
// be called on the message thread. The unsigned subtraction stays right when the millisecond
// counter wraps.
bool pumpUntil (std::function<bool()> done, int timeoutMs = 2000)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! done() && juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    // Asked once more, so a condition met during the last slice still counts.
    return done();
}
} // namespace

// A processor whose inactive slot holds the defaults, as after the first prepareToPlay.
class StateSlotsTest : public ::testing::Test
{
protected:
    // The window is ended here so that the first edit in a test reaches the mask at once.
    StateSlotsTest()
    {
        p.prepareToPlay (48000.0, 512);
        endSuppression (p);
    }

    int counter() const { return p.getStateSlots().getStateChangeCounter(); }

    KavroAudioProcessor p;
};

// The counter moves only when a slot turns from unmodified to modified or back, not for each
// further bit.
TEST_F (StateSlotsTest, MaskBitsFollowChangesAndChangesBack)
{
    const auto start = counter();
    setReal (p, "clampCeilDb", -3.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), bit (1));
    EXPECT_EQ (counter(), start + 1);

    setReal (p, "mode", 1.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), bit (1) | bit (12));
    EXPECT_EQ (counter(), start + 1); // still modified: no new signal

    // Putting mode back leaves bit 1 set, so only the second line empties the mask and gives the
    // second signal.
    setReal (p, "mode", 0.0f);
    setReal (p, "clampCeilDb", 0.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_EQ (counter(), start + 2);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
}

TEST_F (StateSlotsTest, ChangesCountOnlyBeyondEachParametersResolution)
{
    // Pairs of rows sit on either side of the threshold: 0.004 away from the default leaves the
    // mask at 0, 0.01 sets the bit. For inputLpf 20000 already counts, because its default is
    // 20001.
    struct Row { const char* id; float value; juce::uint32 mask; };
    const Row rows[] {
        { "releaseMs", 150.004f, 0 },   { "releaseMs", 150.01f, bit (3) }, { "inGainDb", 0.004f, 0 },
        { "inGainDb", 0.01f, bit (0) }, { "inputHpf", 10.0f, bit (4) },     { "inputHpf", 9.0f, 0 },
        { "inputLpf", 20000.0f, bit (5) }, { "safeLimiterMode", 2.0f, bit (13) }, { "clampLinkMode", 1.0f, bit (14) },
        { "fx", 1.0f, bit (11) },
    };
    for (const auto& row : rows)
    {
        setReal (p, row.id, row.value);
        EXPECT_EQ (p.getStateSlots().getDirtyMask (0), row.mask) << row.id << " = " << row.value;
        // Back to the default, so that the next row starts from an empty mask and its expected
        // value holds that row's bit alone.
        setReal (p, row.id, parameter (p, row.id).convertFrom0to1 (parameter (p, row.id).getDefaultValue()));
        EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u) << row.id << " back";
    }
}

TEST_F (StateSlotsTest, BypassBelongsToNoSlot)
{
    // B's stored state and A's starting point are taken before the edit and compared after going
    // to B and back, since a switch stores one slot and applies the other and bypass must end up
    // in neither.
    juce::MemoryBlock blobBBefore;
    p.readSlotBlob (1, blobBBefore);
    std::vector<float> baselineBefore;
    p.readSlotBaseline (0, baselineBefore);
    const auto start = counter();

    setReal (p, "bypassOn", 1.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_EQ (counter(), start);
    EXPECT_FALSE (slotTree (p, 0).getChildWithProperty ("id", "bypassOn").isValid());

    p.selectSlotB();
    EXPECT_EQ (realValue (p, "bypassOn"), 1.0f);
    p.selectSlotA();
    EXPECT_EQ (realValue (p, "bypassOn"), 1.0f);

    juce::MemoryBlock blobBAfter;
    p.readSlotBlob (1, blobBAfter);
    std::vector<float> baselineAfter;
    p.readSlotBaseline (0, baselineAfter);
    EXPECT_EQ (blobBAfter, blobBBefore);
    EXPECT_EQ (baselineAfter, baselineBefore);
}

TEST_F (StateSlotsTest, SwitchingKeepsEachSlotsOwnState)
{
    setReal (p, "inGainDb", -6.0f);
    setReal (p, "mode", 1.0f);
    p.selectSlotB();
    EXPECT_FALSE ((p.getStateSlots().getActiveSlot() == 0));
    EXPECT_EQ (p.getStateSlots().getActiveSlot(), 1);
    EXPECT_EQ (realValue (p, "inGainDb"), 0.0f);
    EXPECT_EQ (realValue (p, "mode"), 0.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_TRUE (p.stateJustApplied.load());

    // The switch has just opened a window; without ending it the next edit would not set bit 2.
    endSuppression (p);
    setReal (p, "outGainDb", 4.5f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), bit (2));

    // Cleared by hand, so that the check below proves the second switch set it again.
    p.stateJustApplied = false;
    p.selectSlotA();
    EXPECT_TRUE ((p.getStateSlots().getActiveSlot() == 0));
    EXPECT_EQ (realValue (p, "inGainDb"), -6.0f);
    EXPECT_EQ (realValue (p, "mode"), 1.0f);
    EXPECT_EQ (realValue (p, "outGainDb"), 0.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), bit (0) | bit (12));
    EXPECT_TRUE (p.stateJustApplied.load());
    // The edit made in B was stored when B was left, although A is live now.
    EXPECT_EQ ((float) slotValue (p, 1, "outGainDb"), 4.5f);

    const auto start = counter();
    p.selectSlotA(); // already active: nothing happens
    EXPECT_EQ (counter(), start);
}

TEST_F (StateSlotsTest, ListenerLeavesMasksAloneInsideTheWindowsButTheRecomputeDoesNot)
{
    p.selectSlotB(); // opens the 250 ms window of the slot apply
    setReal (p, "clampCeilDb", -3.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_TRUE (p.getStateSlots().isRecomputePending());

    // Called directly instead of waiting for the message loop. The recompute compares the values
    // themselves, so it finds the edit that the listener skipped.
    p.handleAsyncUpdate();
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), bit (1));
    EXPECT_FALSE (p.getStateSlots().isRecomputePending());

    // The same after a host-state restore.
    const auto saved = saveState (p);
    // Closes the window left by the switch, so the one seen below can only come from the restore.
    endSuppression (p);
    restoreState (p, saved);
    setReal (p, "outGainDb", 2.0f);
    // Bit 1 came back with the saved state; the outGainDb edit is missing until the recompute adds
    // bit 2.
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), bit (1));
    p.handleAsyncUpdate();
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), bit (1) | bit (2));

    // A switch to an empty slot applies nothing and keeps only its own 80 ms window.
    const WithoutDefaultPreset noDefaultPreset;
    KavroAudioProcessor fresh;
    endSuppression (fresh);
    const auto before = juce::Time::getMillisecondCounter();
    fresh.selectSlotB();
    // Measured from before the switch, so the result is at least 80 even if the call is slow.
    // Below 250 it shows that no slot apply opened its longer window.
    const auto windowMs = (juce::int32) (fresh.getStateSlots().getDirtySuppressionEnd() - before);
    EXPECT_GE (windowMs, 80);
    EXPECT_LT (windowMs, 250);
}

TEST_F (StateSlotsTest, WindowExtensionNeverShortensAWindow)
{
    p.extendDirtySuppression (250);
    const auto end = p.getStateSlots().getDirtySuppressionEnd();
    // This window would end sooner than the open one, so the end time must not move.
    p.extendDirtySuppression (80);
    EXPECT_EQ (p.getStateSlots().getDirtySuppressionEnd(), end);
    // The edit leaves no bit, which shows that the longer window is still open.
    setReal (p, "inGainDb", 3.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
}

TEST_F (StateSlotsTest, SwitchingToAnEmptySlotKeepsTheSoundAndMakesItThatSlotsState)
{
    const WithoutDefaultPreset noDefaultPreset;
    KavroAudioProcessor fresh; // never prepared: both blobs empty
    endSuppression (fresh);
    setReal (fresh, "inGainDb", 5.0f);
    fresh.selectSlotB();
    EXPECT_EQ (realValue (fresh, "inGainDb"), 5.0f);
    EXPECT_FALSE (fresh.stateJustApplied.load());
    fresh.selectSlotA();
    EXPECT_EQ (realValue (fresh, "inGainDb"), 5.0f);
    // Only the live value at the time of the switch can have put 5 dB into B, whose blob was
    // empty.
    EXPECT_EQ ((float) slotValue (fresh, 1, "inGainDb"), 5.0f);
}

TEST_F (StateSlotsTest, CopyingSlots)
{
    EXPECT_TRUE (p.copySlot (0, 0));
    EXPECT_TRUE (p.copySlot (-3, 0)); // any value up to 0 is slot A

    setReal (p, "inGainDb", -6.0f);
    setReal (p, "fx", 1.0f);
    p.writeSlotMeta (0, "User/Mine", true, true, std::vector<float> (15, 0.0f));
    // Replaces the fifteen zeros just written with the live values, -6 dB and fx on. The next edit
    // to -5 dB therefore sets bit 0 alone, and fx does not count as changed.
    p.captureBaseline (0);
    setReal (p, "inGainDb", -6.0f + 1.0f);
    ASSERT_EQ (p.getStateSlots().getDirtyMask (0), bit (0));

    ASSERT_TRUE (p.copyActiveSlotToOther());
    EXPECT_EQ (p.getSlotPresetPath (1), "User/Mine");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 1u); // a plain "modified" marker until B is active
    EXPECT_EQ ((float) slotValue (p, 1, "fx"), 1.0f);

    // Activating B works out the real bits against the copied starting point: -5 dB differs from
    // -6 dB, while fx is equal.
    p.selectSlotB();
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), bit (0));
    EXPECT_EQ (realValue (p, "inGainDb"), -5.0f);

    // An unreadable source copies nothing.
    const WithoutDefaultPreset noDefaultPreset;
    KavroAudioProcessor fresh;
    EXPECT_FALSE (fresh.copySlot (1, 0));
    EXPECT_EQ (fresh.getSlotPresetPath (0), "Factory/Default");
}

TEST_F (StateSlotsTest, ReadingAndWritingSlotBlobs)
{
    // Two ways to be refused: data that is no binary XML at all, and well-formed XML whose root
    // tag is not KavroParams.
    EXPECT_FALSE (p.writeSlotBlob (1, juce::MemoryBlock ("junk", 4)));
    EXPECT_FALSE (p.writeSlotBlob (1, binaryOf (paramsXml ({ { "mode", "1" } }, "Other"))));

    // Two root properties and two parameters here do not belong in a slot; only the mode entry may
    // be stored.
    const auto blob = binaryOf ("<KavroParams isStateA=\"1\" presetName=\"x\"><PARAM id=\"mode\" value=\"1\"/>"
                                "<PARAM id=\"bypassOn\" value=\"1\"/><PARAM id=\"Oversampling\" value=\"2\"/></KavroParams>");
    ASSERT_TRUE (p.writeSlotBlob (1, blob));
    const auto stored = slotTree (p, 1);
    EXPECT_EQ (stored.getNumChildren(), 1);
    EXPECT_FALSE (stored.hasProperty ("isStateA"));
    EXPECT_FALSE (stored.hasProperty ("presetName"));
    EXPECT_EQ (realValue (p, "mode"), 0.0f); // inactive slot: nothing applied

    // The same blob goes to the active slot, so the flag is cleared first to show that this write
    // applies it. The bypass value in the blob must still not reach the live parameter.
    p.stateJustApplied = false;
    ASSERT_TRUE (p.writeSlotBlob (0, blob));
    EXPECT_EQ (realValue (p, "mode"), 1.0f); // active slot: applied
    EXPECT_EQ (realValue (p, "bypassOn"), 0.0f);
    EXPECT_TRUE (p.stateJustApplied.load());

    juce::MemoryBlock out;
    EXPECT_TRUE (p.readSlotBlob (0, out));
    EXPECT_TRUE (p.isValidStateBlob (out.getData(), out.getSize()));
    EXPECT_FALSE (p.isValidStateBlob (nullptr, 0));
    EXPECT_FALSE (p.isValidStateBlob ("junk", 4));
}

TEST_F (StateSlotsTest, WritingSlotMeta)
{
    const auto start = counter();
    // Ten values are given for fifteen parameters: the missing five become 0, and values outside 0
    // to 1 are clamped, 2.0 to 1.0 and -1.0 to 0.0. A blank key is stored as the default preset.
    p.writeSlotMeta (1, "  ", true, true, { 0.5f, 2.0f, -1.0f, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f });
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 1u);
    EXPECT_EQ (counter(), start + 1);
    std::vector<float> baseline;
    p.readSlotBaseline (1, baseline);
    const std::vector<float> expected { 0.5f, 1.0f, 0.0f, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0, 0, 0, 0, 0 };
    EXPECT_EQ (baseline, expected);

    // The key is trimmed, and an empty list of values leaves the slot without a starting point.
    p.writeSlotMeta (1, " User/Keys ", true, false, {});
    EXPECT_EQ (p.getSlotPresetPath (1), "User/Keys");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_FALSE (p.getStateSlots().hasStartingPoint (1));
}

TEST_F (StateSlotsTest, ResettingTheInactiveSlotLeavesTheSoundAndShowsTheDefaultsOnSwitching)
{
    // B gets mode 1 from the copy, and A then gets 5 dB, so both the stored and the live state
    // differ from the defaults before the reset.
    setReal (p, "mode", 1.0f);
    p.copyActiveSlotToOther();
    setReal (p, "inGainDb", 5.0f);
    p.getStateSlots().setSlotPresetPath (1, "User/Mine");

    ASSERT_TRUE (p.resetSlotToDefault (1));
    EXPECT_EQ (realValue (p, "inGainDb"), 5.0f);
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_FALSE (p.getStateSlots().hasStartingPoint (1));

    // The switch applies the defaults and takes them as the starting point, hence the empty mask.
    p.selectSlotB();
    EXPECT_EQ (realValue (p, "mode"), 0.0f);
    EXPECT_EQ (realValue (p, "inGainDb"), 0.0f);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
}

TEST_F (StateSlotsTest, ResettingTheActiveSlotMakesTheDefaultsLiveAndUnmodified)
{
    endSuppression (p);
    setReal (p, "clampCeilDb", -9.0f);
    p.getStateSlots().setSlotPresetPath (0, "User/Mine");
    const auto before = counter();

    ASSERT_TRUE (p.resetSlotToDefault (0));
    EXPECT_EQ (realValue (p, "clampCeilDb"), 0.0f);
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    // Unlike an inactive slot, the active one gets its starting point during the reset, because
    // its values are live at once.
    EXPECT_TRUE (p.getStateSlots().hasStartingPoint (0));
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_GT (counter(), before);
}

TEST_F (StateSlotsTest, SlotMetaIsReadTogether)
{
    endSuppression (p);
    setReal (p, "tube", 1.0f);
    p.getStateSlots().setSlotPresetPath (0, "  ");
    const auto meta = p.getStateSlots().readSlotMeta (0);
    EXPECT_EQ (meta.presetKey, "Factory/Default");
    EXPECT_TRUE (meta.dirty);
    EXPECT_TRUE (meta.hasBaseline);
    std::vector<float> baseline;
    p.readSlotBaseline (0, baseline);
    EXPECT_EQ (meta.baseline, baseline);
}

// The starting point holds normalised values in the order of trackedParamIds, so entry i must
// equal getValue of parameter i right after the switch.
TEST_F (StateSlotsTest, ASlotWithoutStartingPointTakesOneWhenActivated)
{
    p.writeSlotMeta (1, "", false, false, {});
    p.getStateSlots().setSlotPresetPath (1, "");
    p.selectSlotB();
    EXPECT_TRUE (p.getStateSlots().hasStartingPoint (1));
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    std::vector<float> baseline;
    p.readSlotBaseline (1, baseline);
    for (size_t i = 0; i < baseline.size(); ++i)
        EXPECT_EQ (baseline[i], parameter (p, trackedParamIds[i]).getValue()) << trackedParamIds[i];
}

TEST_F (StateSlotsTest, StateChangesReachChangeListenersOnTheMessageThread)
{
    struct Counter : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } listener;
    p.addChangeListener (&listener);
    // Lets a notification still pending from the set-up arrive first; otherwise it could raise the
    // count and pass for the one under test.
    pumpUntil ([&] { return ! p.getStateSlots().isChangeNotificationPending(); });
    const auto before = listener.count;

    setReal (p, "tube", 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return listener.count > before; }));
    // The listener is a local object that dies before the processor, so it must be removed here.
    p.removeChangeListener (&listener);
}

TEST (StateSlotsStart, FirstPrepareCapturesTheInactiveSlotOnce)
{
    // With no default preset slot B starts empty, so its content can only come from the live
    // values at the first prepare. The second prepare must not capture again, or warm would read
    // 0.
    const WithoutDefaultPreset noDefaultPreset;
    KavroAudioProcessor p;
    EXPECT_FALSE (p.getStateSlots().areInitialised());
    setReal (p, "warm", 1.0f);
    p.prepareToPlay (44100.0, 256);
    EXPECT_TRUE (p.getStateSlots().areInitialised());
    EXPECT_EQ ((float) slotValue (p, 1, "warm"), 1.0f);

    setReal (p, "warm", 0.0f);
    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ ((float) slotValue (p, 1, "warm"), 1.0f);
}

TEST (SlotTree, StripAndDefaults)
{
    KavroAudioProcessor p;
    // Two neighbouring bypassOn entries check that removing one does not skip the next. What stays
    // is the keep property and three children: mode, Group and other.
    auto tree = juce::ValueTree::fromXml (*juce::parseXML (
        "<KavroParams isStateA=\"0\" presetName=\"n\" keep=\"1\"><PARAM id=\"Oversampling\" value=\"1\"/>"
        "<PARAM id=\"bypassOn\" value=\"1\"/><PARAM id=\"bypassOn\" value=\"1\"/><PARAM id=\"mode\" value=\"1\"/>"
        "<Group><PARAM id=\"inputLpf\" value=\"500\"/></Group><PARAM id=\"other\" value=\"7\"/></KavroParams>"));
    stripSlotTree (tree);
    EXPECT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (tree.getNumChildren(), 3);

    // The defaults also reach parameters inside a group, while an id the processor does not know
    // keeps its value of 7.
    setParamValuesToDefaults (tree, p.apvts);
    EXPECT_EQ ((float) tree.getChild (0)["value"], 0.0f);
    EXPECT_EQ ((float) tree.getChild (1).getChild (0)["value"], 20001.0f);
    EXPECT_EQ ((int) tree.getChild (2)["value"], 7);
}
