/*
 * Turns the live processor state into the XML the host saves, and turns such data back into live
 * state. Saving first captures the live parameters into the active slot, then writes the state,
 * preset key, change mask and starting point of both slots. Restoring has two stages: the host's
 * data is decoded and checked into one record per slot, and only when at least one slot is usable
 * do the records replace the live slots. Bypass and the shortcut switch travel beside the slots,
 * since they belong to neither.
 */
#include "KavroAudioProcessor.h"
#include "DirtySuppression.h"
#include "PresetKeyRule.h"
#include "StateSlots.h"
#include "SlotTree.h"
#include "stateformat/SavedState.h"
#include "stateformat/StateDecoding.h"
#include "stateformat/StateValidation.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr juce::uint32 maskBits = 0x7fff;
constexpr size_t baselineBytes = numTrackedParams * sizeof (float);
// Starting points one float longer are accepted too. The decoding loop stops at decoded.size(), so
// the extra float at the end is not used.
constexpr size_t legacyBaselineBytes = baselineBytes + sizeof (float);

// Everything one slot gets from a restored state; built completely before anything live changes.
struct RestoreRecord
{
    SlotRecord slot;
    juce::ValueTree tree;
    bool valid = false;
};

// writeFloat stores little-endian bytes, which decodeStartingPoint relies on. The text is
// MemoryBlock's own form, with the byte count in front of a dot, not standard Base64.
juce::String encodeStartingPoint (const StartingPoint& values)
{
    juce::MemoryOutputStream out;
    for (auto value : values)
        out.writeFloat (value);
    return out.getMemoryBlock().toBase64Encoding();
}

// All or nothing: a wrong size or one bad float returns false and leaves values as it was, because
// the result is built in a local copy first.
bool decodeStartingPoint (const juce::String& text, StartingPoint& values)
{
    juce::MemoryBlock block;
    if (! StateDecoding::decodeBlockText (text, legacyBaselineBytes, block)
        || (block.getSize() != baselineBytes && block.getSize() != legacyBaselineBytes))
        return false;

    StartingPoint decoded {};
    for (size_t i = 0; i < decoded.size(); ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + i * sizeof (float));
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        // This must come before the clamp: NaN compares false with everything, so the clamp would
        // let it through.
        if (! std::isfinite (value))
            return false;
        // Finite values outside the normalised range are pulled in rather than refused: 1.2
        // becomes 1 and -0.3 becomes 0.
        decoded[i] = value < 0.0f ? 0.0f : juce::jmin (value, 1.0f);
    }
    values = decoded;
    return true;
}

// The low 15 bits of an integer attribute, read as getIntAttribute reads it but without its signed
// overflow on texts such as "-2147483648".
juce::uint32 maskAttribute (const juce::XmlElement& root, const char* name)
{
    auto p = root.getStringAttribute (name).getCharPointer().findEndOfWhitespace();
    const auto negative = *p == '-';
    if (negative)
        ++p;

    // Unsigned arithmetic wraps modulo 2^32, which leaves the low 15 bits right however long the
    // number is. "-1" becomes 0xffffffff and gives 0x7fff; "-2147483648" gives 0. A missing
    // attribute has no digits and gives 0.
    juce::uint32 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (juce::uint32) (*p - '0');
    return (negative ? 0u - value : value) & maskBits;
}

// The starting point a slot takes from its own parameter values.
StartingPoint startingPointOfTree (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts)
{
    StartingPoint values {};
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto* parameter = apvts.getParameter (trackedParamIds[i]);
        const auto child = tree.getChildWithProperty ("id", trackedParamIds[i]);
        // The tree holds values in the parameter's own units, while a starting point is
        // normalised: in a linear range of 0 to 200, a stored 50 becomes 0.25. A parameter absent
        // from the tree counts as being at its default.
        values[i] = parameter->convertTo0to1 ((float) child.getProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue())));
    }
    return values;
}

// Fills the record only after both checks pass. The blob and record.tree come from the same
// stripped tree, so a starting point derived from that tree matches the state that is applied.
bool readSlotTree (const juce::XmlElement& source, const juce::AudioProcessorValueTreeState& apvts,
                   RestoreRecord& record)
{
    if (! validateStateXml (source, apvts))
        return false;

    auto tree = treeFromOutsideXml (source);
    if (! sanitiseParamTree (tree, apvts, { ParamIds::bypassOn }))
        return false;

    stripSlotTree (tree);
    record.slot.blob = slotBlobFromTree (tree);
    record.tree = tree;
    return ! record.slot.blob.isEmpty();
}

void readSlotRecord (const juce::XmlElement& root, bool currentForm, int slot,
                     const juce::AudioProcessorValueTreeState& apvts, RestoreRecord& record)
{
    const auto& names = SavedState::slotNames[slot];
    if (const auto source = SavedState::slotDocument (root, currentForm, slot))
        record.valid = readSlotTree (*source, apvts, record);

    if (! record.valid)
        return;

    if (currentForm)
    {
        const auto key = root.getStringAttribute (names.presetPath);
        // A missing or unacceptable key does not refuse the slot; it falls back to the default
        // preset's key.
        record.slot.presetKey = root.hasAttribute (names.presetPath) && isAcceptablePresetKey (key) ? key
                                                                                                   : juce::String (defaultPresetKey);
        const auto* baselineChild = SavedState::childIgnoringCase (root, names.baseline);
        if (baselineChild != nullptr && decodeStartingPoint (baselineChild->getAllSubText(), record.slot.baseline))
        {
            // Here hasBaseline tells whether a mask was saved with the starting point. Without
            // one, restoreHostState works the mask out again for the active slot.
            record.slot.hasBaseline = root.hasAttribute (names.dirtyMask);
            if (record.slot.hasBaseline)
                record.slot.mask = maskAttribute (root, names.dirtyMask);
            return;
        }
    }

    // Reached for the older form, and for the current one when its stored starting point is
    // missing or refused.
    record.slot.baseline = startingPointOfTree (record.tree, apvts);
}

// Everything a restore takes from the host's data.
struct RestoreInput
{
    std::unique_ptr<juce::XmlElement> root;
    bool currentForm = false;
    std::array<RestoreRecord, 2> records;
};

// Decodes and checks the host's data before anything live changes; false refuses it. Whatever a
// reader still throws refuses it too: nothing the host hands over may throw back into the host.
bool readRestoreInput (const void* data, size_t sizeInBytes, const juce::AudioProcessorValueTreeState& apvts,
                       RestoreInput& input) noexcept
{
    try
    {
        input.root = StateDecoding::xmlFromBinary (data, sizeInBytes);
        if (input.root == nullptr)
            return false;

        const auto& tag = input.root->getTagName();
        input.currentForm = tag.equalsIgnoreCase (SavedState::currentFormTag);
        if (! input.currentForm && ! tag.equalsIgnoreCase (apvts.state.getType().toString()))
            return false;

        for (int slot : { 0, 1 })
            readSlotRecord (*input.root, input.currentForm, slot, apvts, input.records[(size_t) slot]);
        // One usable slot is enough, because setStateInformation copies it over the other.
        return input.records[0].valid || input.records[1].valid;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

//==============================================================================
void KavroAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (slots.getLock());
    juce::XmlElement state (SavedState::currentFormTag);
    state.setAttribute ("isStateA", slots.getActiveSlot() == 0 ? 1 : 0);
    // Bit 1 stays out of the project, as it records a per-user decision: flags of 3 are saved as
    // 1.
    state.setAttribute ("uiShortcutsEnabled", uiShortcutsEnabled & 1);
    state.setAttribute ("globalBypassOn", apvts.getParameter (ParamIds::bypassOn)->getValue() > 0.5f ? 1 : 0);
    slots.writeHostState (state);
    state.setAttribute ("pluginVersion", KAVRO_VERSION_STRING);
    copyXmlToBinary (state, destData);
}

void StateSlots::writeHostState (juce::XmlElement& state)
{
    const juce::ScopedLock sl (stateLock);
    {
        const juce::SpinLock::ScopedLockType blobLock (slotBlobLock);
        // Must precede the writing below, or the active slot would be saved without the latest
        // parameter changes.
        captureCurrentToSlot (blobOf (activeSlotIndex));
    }

    for (int slot : { 0, 1 })
        state.createNewChildElement (SavedState::slotNames[slot].state)->addTextElement (blobOf (slot).toBase64Encoding());
    for (int slot : { 0, 1 })
        state.setAttribute (SavedState::slotNames[slot].presetPath, presetPathOf (slot));
    for (int slot : { 0, 1 })
        state.setAttribute (SavedState::slotNames[slot].dirtyMask, (int) dirtyMaskOf (slot).load());
    for (int slot : { 0, 1 })
        state.createNewChildElement (SavedState::slotNames[slot].baseline)->addTextElement (encodeStartingPoint (startingPointToSave (slot)));
}

// A slot without a starting point (reset to its defaults while inactive) takes one from its own
// values when it next becomes active; saving exactly that keeps it unmodified after a reload.
StartingPoint StateSlots::startingPointToSave (int slot)
{
    StartingPoint values {};
    if (! hasBaselineOf (slot))
    {
        const auto tree = slotTreeFromBlob (blobOf (slot));
        if (tree.isValid())
            return startingPointOfTree (tree, apvts);
    }

    // Also reached when the slot has no starting point and its blob gives no valid tree; the
    // stored cells are then saved as they are.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = baselineOf (slot)[i].load (std::memory_order_relaxed);
    return values;
}

void KavroAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock sl (slots.getLock());
    if (sizeInBytes <= 0)
        return;

    RestoreInput input;
    if (! readRestoreInput (data, (size_t) sizeInBytes, apvts, input))
        return;

    const auto& root = *input.root;
    const auto currentForm = input.currentForm;
    auto& records = input.records;

    const auto requested = currentForm && ! root.getBoolAttribute ("isStateA", true) ? 1 : 0;
    // If the requested slot is unusable the other becomes active: isStateA="0" asks for slot 1,
    // but with only slot 0 valid the result is 0. This must be settled before the copying below
    // makes both records valid.
    const auto active = records[(size_t) requested].valid ? requested : 1 - requested;
    if (! records[0].valid)
        records[0] = records[1];
    else if (! records[1].valid)
        records[1] = records[0];

    auto* bypass = apvts.getParameter (ParamIds::bypassOn);
    // Read before the slots are restored, so that data without a bypass value keeps the setting
    // the user had.
    const auto liveBypass = bypass->getValue() > 0.5f;
    const auto bypassWanted = currentForm ? root.getBoolAttribute ("globalBypassOn", liveBypass) : liveBypass;

    if (currentForm)
    {
        // A choice from the per-user shortcut file (bit 1) outranks the project's.
        const int fromHost = root.getBoolAttribute ("uiShortcutsEnabled", true) ? 1 : 0;
        auto current = uiShortcutsEnabled.load();
        // A failed exchange reloads current, so bit 1 is tested again each time round; if it gets
        // set meanwhile, the loop ends without overwriting it.
        while ((current & 2) == 0 && ! uiShortcutsEnabled.compare_exchange_weak (current, fromHost))
        {
        }
    }

    std::array<SlotRecord, 2> restored { std::move (records[0].slot), std::move (records[1].slot) };
    slots.restoreHostState (restored, active);
    // Comes after the slots, so the wanted bypass stands whatever applying a slot did to it.
    bypass->setValueNotifyingHost (bypassWanted ? 1.0f : 0.0f);
    requestHostValueReport();
}

void StateSlots::restoreHostState (std::array<SlotRecord, 2>& records, int activeSlot)
{
    const juce::ScopedLock sl (stateLock);
    // Opened before the parameters move, so that the window already covers the changes made by
    // applySlotState.
    extendDirtySuppression (DirtySuppression::stateAppliedWindowMs);
    {
        const juce::SpinLock::ScopedLockType blobLock (slotBlobLock);
        // Swapping keeps the work under the spin lock short: the old blobs end up in records and
        // are freed later by the caller.
        slotBlobA.swapWith (records[0].blob);
        slotBlobB.swapWith (records[1].blob);
        activeSlotIndex = activeSlot;
    }

    // Works on a copy, with the spin lock already released.
    applySlotState (juce::MemoryBlock (blobOf (activeSlot)));

    for (int slot : { 0, 1 })
    {
        const auto& record = records[(size_t) slot];
        presetPathOf (slot) = record.presetKey;
        for (size_t i = 0; i < record.baseline.size(); ++i)
            baselineOf (slot)[i].store (record.baseline[i], std::memory_order_relaxed);
        // Written after the apply, so the restored mask replaces whatever the parameter changes
        // left there.
        dirtyMaskOf (slot) = record.mask;
        // True even where the record's own flag is false, since readSlotRecord gives every valid
        // slot a starting point, stored or derived.
        hasBaselineOf (slot) = true;
    }
    slotsInitialised = true;

    // Needs the starting point stored above, against which the live values are compared.
    if (! records[(size_t) activeSlot].hasBaseline)
        recomputeDirtyMask (activeSlot);
    signalStateChanged();
}
