#include "KavroAudioProcessor.h"
#include "StateClipboard.h"

// Each action holds the state lock for its whole run; the clipboard's lock is taken inside it,
// only while its contents are copied, and never the other way round.

bool KavroAudioProcessor::copySlotState (int slot)
{
    const juce::ScopedLock sl (slots.getLock());
    SlotCopy copy;
    if (! slots.readSlotBlob (slot, copy.state))
        return false;

    copy.meta = slots.readSlotMeta (slot);
    StateClipboard::get().store (std::move (copy));
    return true;
}

bool KavroAudioProcessor::pasteStateIntoSlot (int slot)
{
    const juce::ScopedLock sl (slots.getLock());
    const auto copy = StateClipboard::get().read();
    if (! slots.writeSlotBlob (slot, copy.state))
        return false;

    slots.writeSlotMeta (slot, copy.meta.presetKey, copy.meta.dirty, copy.meta.hasBaseline, copy.meta.baseline);
    return true;
}

bool KavroAudioProcessor::canPasteState() const
{
    const auto copy = StateClipboard::get().read();
    return slots.isValidStateBlob (copy.state.getData(), copy.state.getSize());
}
