/*
 * Switches, copies and resets two stored states around one live parameter tree, and tracks whether
 * each differs from its starting point. Leaving a slot stores the live tree as that slot's blob,
 * and entering one puts its blob into the tree. Parameter changes set or clear bits in the active
 * slot's mask without a lock and request an exact recount, which also covers changes ignored while
 * a suppression window is open. Sequences of several steps hold the re-entrant stateLock
 * throughout, so the methods can call each other freely.
 */
#include "StateSlots.h"
#include "ChangeCompare.h"
#include "DirtySuppression.h"
#include "PresetKeyRule.h"
#include "SlotTree.h"
#include "stateformat/StateValidation.h"

namespace
{
constexpr juce::uint32 switchWindowMs = 80;

// Sets or clears one bit; returns the mask as it was before.
juce::uint32 updateMaskBit (std::atomic<uint32_t>& mask, juce::uint32 bit, bool set) noexcept
{
    auto old = mask.load();
    // A failed exchange reloads old, so bits that other threads changed meanwhile are kept. The
    // value returned is exactly the one this call replaced, which lets the caller detect a
    // transition.
    while (! mask.compare_exchange_weak (old, set ? (old | bit) : (old & ~bit)))
    {
    }
    return old;
}
} // namespace

StateSlots::StateSlots (juce::AudioProcessorValueTreeState& state, Qorvane::rt::MessageThreadPoller& messageThreadPoller,
                        std::atomic<bool>& justApplied)
    : apvts (state), poller (messageThreadPoller), stateJustApplied (justApplied)
{
}

//==============================================================================
void StateSlots::extendDirtySuppression (juce::uint32 milliseconds)
{
    const auto now = juce::Time::getMillisecondCounter();
    const auto end = now + juce::jmin (milliseconds, DirtySuppression::longestWindowMs);
    // If another thread moves the end first, the failed exchange reloads current and the test runs
    // again, so a short window does not cut a longer one.
    auto current = suppressDirtyUntilMs.load();
    while (DirtySuppression::lengthens (current, end, now)
           && ! suppressDirtyUntilMs.compare_exchange_weak (current, end))
    {
    }
}

void StateSlots::endDirtySuppression() noexcept
{
    // A plain store, unlike the loop above: it replaces the end even when that lies further ahead.
    suppressDirtyUntilMs = juce::Time::getMillisecondCounter();
}

bool StateSlots::isDirtySuppressed() const noexcept
{
    return DirtySuppression::isActive (suppressDirtyUntilMs.load(), juce::Time::getMillisecondCounter());
}

void StateSlots::signalStateChanged()
{
    // The counter moves on each call, but the poller is asked only when no notification is
    // pending. A burst of changes therefore costs one request until takeChangeNotification clears
    // the flag.
    ++stateChangeCounter;
    bool expected = false;
    if (changeNotifyPending.compare_exchange_strong (expected, true))
        poller.request();
}

//==============================================================================
// Any thread, the audio thread included: atomics only, no lock, no allocation.
void StateSlots::parameterChanged (const juce::String& parameterID) noexcept
{
    if (! isDirtySuppressed())
        updateDirtyBit (parameterID);

    // Set even inside a suppression window, so that changes the mask ignored are still counted
    // later. The flag goes up before the request, so the poll that answers it can see it.
    dirtyRecomputePending = true;
    poller.request();
}

void StateSlots::updateDirtyBit (const juce::String& parameterID) noexcept
{
    const auto it = std::find_if (trackedParamIds.begin(), trackedParamIds.end(),
                                  [&] (const char* id) { return parameterID == id; });
    if (it == trackedParamIds.end())
        return;

    const auto slot = activeSlotIndex.load (std::memory_order_relaxed);
    // Without a starting point there is nothing to compare with, so the mask stays as it is.
    if (! hasBaselineOf (slot).load (std::memory_order_relaxed))
        return;

    const auto index = (size_t) std::distance (trackedParamIds.begin(), it);
    const auto value = apvts.getParameter (*it)->getValue();
    const auto unchanged = valuesEquivalent (apvts, *it, value, baselineOf (slot)[index].load (std::memory_order_relaxed));
    // One bit per position in trackedParamIds: index 3 gives 8. The mask has 32 bits, so there can
    // be no more than 32 tracked parameters.
    const auto bit = 1u << index;
    const auto old = updateMaskBit (dirtyMaskOf (slot), bit, ! unchanged);

    // Signal only when the slot turns modified or unmodified.
    if (unchanged ? old == bit : old == 0)
        signalStateChanged();
}

// Compares each tracked parameter's live value with the slot's starting point, so the result is
// meaningful only for the slot whose state is live.
void StateSlots::recomputeDirtyMask (int slot)
{
    const juce::ScopedLock sl (stateLock);
    auto& mask = dirtyMaskOf (slot);
    if (! hasBaselineOf (slot))
    {
        mask = 0;
        return;
    }

    // Built in a local so that other threads never read a half-counted mask. Unlike
    // updateDirtyBit, the exchange below signals any difference, even from one non-empty mask to
    // another.
    juce::uint32 exact = 0;
    const auto& baseline = baselineOf (slot);
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        if (! valuesEquivalent (apvts, trackedParamIds[i], apvts.getParameter (trackedParamIds[i])->getValue(),
                                baseline[i].load (std::memory_order_relaxed)))
            exact |= 1u << i;

    if (mask.exchange (exact) != exact)
        signalStateChanged();
}

//==============================================================================
void StateSlots::captureBaseline (int slot)
{
    const juce::ScopedLock sl (stateLock);
    auto& baseline = baselineOf (slot);
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        baseline[i].store (apvts.getParameter (trackedParamIds[i])->getValue(), std::memory_order_relaxed);
    hasBaselineOf (slot) = true;
    dirtyMaskOf (slot) = 0;
    signalStateChanged();
}

void StateSlots::ensureSlotBaseline (int slot)
{
    const juce::ScopedLock sl (stateLock);
    // An existing starting point is kept, so edits made before the slot was left still show as
    // changes on return.
    if (hasBaselineOf (slot))
        return;
    if (presetPathOf (slot).isEmpty())
        presetPathOf (slot) = defaultPresetKey;
    captureBaseline (slot);
}

void StateSlots::captureCurrentToSlot (juce::MemoryBlock& target)
{
    const juce::ScopedLock sl (stateLock);
    auto tree = apvts.copyState();
    // Emptied first, so a failed capture leaves an empty blob, which isValidStateBlob refuses,
    // rather than an old state.
    target.reset();
    if (! tree.isValid())
        return;
    stripSlotTree (tree);
    target = slotBlobFromTree (tree);
}

bool StateSlots::isValidStateBlob (const void* data, size_t sizeInBytes) const
{
    if (data == nullptr || sizeInBytes == 0)
        return false;
    const auto tree = slotTreeFromBlob (data, sizeInBytes);
    return tree.isValid() && tree.hasType (apvts.state.getType());
}

bool StateSlots::applySlotState (const juce::MemoryBlock& blob)
{
    const juce::ScopedLock sl (stateLock);
    auto tree = slotTreeFromBlob (blob);
    // Checked before anything is touched: on false the live state and the suppression window are
    // unchanged.
    if (! tree.isValid() || ! tree.hasType (apvts.state.getType()))
        return false;

    // Opened before replaceState, whose parameter changes would otherwise be marked as the user's
    // edits.
    extendDirtySuppression (DirtySuppression::stateAppliedWindowMs);

    // Bypass belongs to no slot: it keeps its live value.
    const auto live = apvts.copyState();
    stripSlotTree (tree);
    removeParamById (tree, ParamIds::bypassOn);
    const auto liveBypass = live.getChildWithProperty (StateTree::id, ParamIds::bypassOn);
    // The copy is needed because a ValueTree node can have only one parent, and this one still
    // belongs to live.
    if (liveBypass.isValid() && liveBypass.hasType (StateTree::param))
        tree.appendChild (liveBypass.createCopy(), nullptr);

    apvts.replaceState (tree);
    stateJustApplied = true;
    return true;
}

//==============================================================================
void StateSlots::selectSlot (int slot)
{
    const juce::ScopedLock sl (stateLock);
    slot = slotIndex (slot);
    if (activeSlotIndex == slot)
        return;

    extendDirtySuppression (switchWindowMs);
    {
        const juce::SpinLock::ScopedLockType blobLock (slotBlobLock);
        // The slot being left is the other one: going to B (1) stores the live state in A (0).
        // This must come before the new blob is applied, or the edits made in the old slot would
        // be lost.
        captureCurrentToSlot (blobOf (1 - slot));
    }

    // Changed before the blob is applied, so parameter changes from then on count for the new
    // slot.
    activeSlotIndex = slot;

    juce::MemoryBlock blob;
    {
        const juce::SpinLock::ScopedLockType blobLock (slotBlobLock);
        // Copied out so that the spin lock is free again before the state is applied, which is
        // slow and calls listeners.
        blob = blobOf (slot);
    }

    // An empty or unreadable slot keeps the live state, which then becomes its state.
    applySlotState (blob);
    // The starting point comes first, as the recount clears the mask of a slot without one. The
    // recount then replaces whatever mask was stored with exact bits.
    ensureSlotBaseline (slot);
    recomputeDirtyMask (slot);
    signalStateChanged();
}

juce::String StateSlots::getSlotPresetPath (int slot)
{
    const juce::ScopedLock sl (stateLock);
    return presetPathOf (slot);
}

bool StateSlots::copyActiveSlotToOther()
{
    const juce::ScopedLock sl (stateLock);
    const auto active = activeSlotIndex.load();
    return copySlot (active, 1 - active);
}

bool StateSlots::copySlot (int from, int to)
{
    const juce::ScopedLock sl (stateLock);
    from = slotIndex (from);
    to = slotIndex (to);
    if (from == to)
        return true;

    juce::MemoryBlock blob;
    if (! readSlotBlob (from, blob))
        return false;

    std::vector<float> baseline;
    readSlotBaseline (from, baseline);
    if (! writeSlotBlob (to, blob))
        return false;

    // Comes after the blob: if the target is active and the source has no starting point,
    // writeSlotMeta captures the live values, which must already be the copied ones.
    writeSlotMeta (to, presetPathOf (from), dirtyMaskOf (from) != 0, hasBaselineOf (from), baseline);
    return true;
}

bool StateSlots::readSlotBlob (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock sl (stateLock);
    slot = slotIndex (slot);
    if (slot == activeSlotIndex)
    {
        // The active slot's stored blob may be older than the live parameters, so a fresh capture
        // is taken instead.
        captureCurrentToSlot (out);
    }
    else
    {
        const juce::SpinLock::ScopedLockType blobLock (slotBlobLock);
        out = blobOf (slot);
    }
    return isValidStateBlob (out.getData(), out.getSize());
}

void StateSlots::readSlotBaseline (int slot, std::vector<float>& out)
{
    const juce::ScopedLock sl (stateLock);
    out.clear();
    for (const auto& value : baselineOf (slot))
        out.push_back (value.load (std::memory_order_relaxed));
}

bool StateSlots::writeSlotBlob (int slot, const juce::MemoryBlock& blob)
{
    const juce::ScopedLock sl (stateLock);
    slot = slotIndex (slot);
    if (! isValidStateBlob (blob.getData(), blob.getSize()))
        return false;

    auto tree = slotTreeFromBlob (blob);
    stripSlotTree (tree);
    auto stripped = slotBlobFromTree (tree);
    if (stripped.isEmpty())
        return false;

    {
        const juce::SpinLock::ScopedLockType blobLock (slotBlobLock);
        blobOf (slot) = stripped;
    }
    // Applied only after slotBlobLock is released. For an inactive slot, storing the blob is
    // enough, as selectSlot applies it later.
    return slot == activeSlotIndex ? applySlotState (stripped) : true;
}

void StateSlots::writeSlotMeta (int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                                         const std::vector<float>& baseline)
{
    const juce::ScopedLock sl (stateLock);
    const auto key = presetKey.trim();
    presetPathOf (slot) = key.isEmpty() || ! isAcceptablePresetKey (key) ? juce::String (defaultPresetKey) : key;

    auto& startingPoint = baselineOf (slot);
    // Values are normalised, so 1.2 is stored as 1.0. A list that is too short is filled up with
    // 0, and surplus entries are ignored.
    for (size_t i = 0; i < startingPoint.size(); ++i)
        startingPoint[i].store (i < baseline.size() ? juce::jlimit (0.0f, 1.0f, baseline[i]) : 0.0f,
                                std::memory_order_relaxed);

    hasBaselineOf (slot) = hasBaseline;
    // The 1 says only that the slot is modified, not which parameter differs; recomputeDirtyMask
    // later puts the exact bits in its place. Without a starting point, a slot counts as
    // unmodified.
    dirtyMaskOf (slot) = dirty && hasBaseline ? 1u : 0u;

    // The active slot always has a starting point, or its edits would never show as changes: a
    // state pasted or copied from a slot without one starts from the values just applied.
    if (! hasBaseline && slotIndex (slot) == activeSlotIndex)
        captureBaseline (slot);
    signalStateChanged();
}

SlotMeta StateSlots::readSlotMeta (int slot)
{
    const juce::ScopedLock sl (stateLock);
    SlotMeta meta;
    // Cleaned on reading too, because setSlotPresetPath stores its key untrimmed and unchecked.
    const auto key = presetPathOf (slot).trim();
    meta.presetKey = key.isEmpty() ? juce::String (defaultPresetKey) : key;
    meta.dirty = dirtyMaskOf (slot) != 0;
    meta.hasBaseline = hasBaselineOf (slot);
    readSlotBaseline (slot, meta.baseline);
    return meta;
}

bool StateSlots::resetSlotToDefaults (int slot)
{
    const juce::ScopedLock sl (stateLock);
    slot = slotIndex (slot);
    // The defaults go into a copy, so the live parameters move only if writeSlotBlob applies the
    // result to the active slot.
    auto tree = apvts.copyState();
    setParamValuesToDefaults (tree, apvts);
    stripSlotTree (tree);
    const auto blob = slotBlobFromTree (tree);
    if (blob.isEmpty() || ! writeSlotBlob (slot, blob))
        return false;

    // An inactive slot takes its starting point when it next becomes active.
    if (slot == activeSlotIndex)
        captureBaseline (slot);
    else
        hasBaselineOf (slot) = false;

    presetPathOf (slot) = defaultPresetKey;
    dirtyMaskOf (slot) = 0;
    signalStateChanged();
    return true;
}

void StateSlots::startFromLiveState (bool fillBlobs)
{
    const juce::ScopedLock sl (stateLock);
    if (fillBlobs)
    {
        captureCurrentToSlot (slotBlobA);
        slotBlobB = slotBlobA;
        activeSlotIndex = 0;
        slotsInitialised = true;
        presetAPath = presetBPath = defaultPresetKey;
    }

    captureBaseline (0);
    // Copied from A rather than captured again, so both starting points stay equal even if a
    // parameter moves in between.
    for (size_t i = 0; i < baselineA.size(); ++i)
        baselineB[i].store (baselineA[i].load (std::memory_order_relaxed), std::memory_order_relaxed);
    hasBaselineB = true;
    dirtyMaskA = 0;
    dirtyMaskB = 0;
}

void StateSlots::captureInactiveSlotOnce()
{
    const juce::ScopedLock sl (stateLock);
    if (slotsInitialised)
        return;

    auto& inactive = blobOf (1 - activeSlotIndex);
    // A blob that is already filled is kept. The flag below is set either way, so later calls do
    // nothing.
    if (inactive.isEmpty())
        captureCurrentToSlot (inactive);
    slotsInitialised = true;
}

void StateSlots::setSlotPresetPath (int slot, const juce::String& key)
{
    const juce::ScopedLock sl (stateLock);
    // Sends no signal; a caller that wants listeners told must call signalStateChanged itself.
    presetPathOf (slot) = key;
}

bool StateSlots::areInitialised()
{
    const juce::ScopedLock sl (stateLock);
    return slotsInitialised;
}
