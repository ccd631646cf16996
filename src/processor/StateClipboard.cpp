/*
 * Holds one SlotCopy behind a lock and hands out whole copies, so callers never share its
 * contents.
 */
#include "StateClipboard.h"

StateClipboard& StateClipboard::get()
{
    static StateClipboard clipboard;
    return clipboard;
}

void StateClipboard::store (SlotCopy copy)
{
    const juce::ScopedLock sl (lock);
    contents = std::move (copy);
}

SlotCopy StateClipboard::read() const
{
    const juce::ScopedLock sl (lock);
    return contents;
}
