#pragma once

#include "StateSlots.h"

// What "Copy state" takes from a slot: its blob, preset key, change mark and starting point.
struct SlotCopy
{
    juce::MemoryBlock state;
    SlotMeta meta;
};

// The A/B state clipboard: one per process, so a state copied in one instance pastes into another.
// It lives in memory only, never on the system clipboard. Plug-in binaries hide their symbols, so
// the instances of one binary (all VST3 instances, or all LV2 instances) share it; a host that runs
// each plug-in in a process of its own shares none.
class StateClipboard
{
public:
    static StateClipboard& get();

    void store (SlotCopy copy);
    SlotCopy read() const;

private:
    StateClipboard() = default;

    juce::CriticalSection lock;
    SlotCopy contents;

    JUCE_DECLARE_NON_COPYABLE (StateClipboard)
};
