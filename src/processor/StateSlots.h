#pragma once

#include "MessageThreadPoller.h"
#include "stateformat/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <vector>

using StartingPoint = std::array<float, numTrackedParams>;

// What one slot gets from a restored host state.
struct SlotRecord
{
    juce::MemoryBlock blob;
    juce::String presetKey { defaultPresetKey };
    StartingPoint baseline {};
    juce::uint32 mask = 0;
    bool hasBaseline = false;
};

// A slot's key, change state and starting point, read together.
struct SlotMeta
{
    juce::String presetKey;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

// The two A/B comparison slots: the stored state of each (the active slot's lives in the parameter
// tree), the preset key it came from, its starting point and its change mask. Every method takes
// the lock itself; parameterChanged takes none and may run on the audio thread.
// Slot arguments: greater than 0 is B, anything else A.
class StateSlots
{
public:
    StateSlots (juce::AudioProcessorValueTreeState&, Qorvane::rt::MessageThreadPoller&,
                std::atomic<bool>& stateJustApplied);

    // Both slots take the live state (storing it when fillBlobs), with equal starting points.
    void startFromLiveState (bool fillBlobs);
    // The first prepare: an empty inactive slot takes the live state.
    void captureInactiveSlotOnce();

    // Change tracking.
    void parameterChanged (const juce::String& parameterID) noexcept;
    bool takeRecomputeRequest() noexcept { return dirtyRecomputePending.exchange (false); }
    bool takeChangeNotification() noexcept { return changeNotifyPending.exchange (false); }
    void clearChangeNotification() noexcept { changeNotifyPending = false; }
    void recomputeDirtyMask (int slot);
    void captureBaseline (int slot);
    void ensureSlotBaseline (int slot);
    // Opens or lengthens the window in which parameter changes leave the masks alone.
    void extendDirtySuppression (juce::uint32 milliseconds);
    // Closes any open window, as if its time had passed.
    void endDirtySuppression() noexcept;
    void signalStateChanged();

    // Blobs and slot operations.
    void captureCurrentToSlot (juce::MemoryBlock& target);
    bool applySlotState (const juce::MemoryBlock& blob);
    bool isValidStateBlob (const void* data, size_t sizeInBytes) const;
    void selectSlot (int slot);
    bool copyActiveSlotToOther();
    bool copySlot (int from, int to);
    bool readSlotBlob (int slot, juce::MemoryBlock& out);
    void readSlotBaseline (int slot, std::vector<float>& out);
    bool writeSlotBlob (int slot, const juce::MemoryBlock& blob);
    // Without a starting point, the active slot takes one from its live values.
    void writeSlotMeta (int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                        const std::vector<float>& baseline);
    // The key as writeSlotMeta stores it ("Factory/Default" for an empty one).
    SlotMeta readSlotMeta (int slot);
    // The slot takes every parameter's default value and the default preset's key, unmodified.
    bool resetSlotToDefaults (int slot);

    // Reading state.
    int getActiveSlot() const noexcept { return activeSlotIndex.load(); }
    juce::String getSlotPresetPath (int slot);
    juce::String getActivePresetKey() { return getSlotPresetPath (getActiveSlot()); }
    void setSlotPresetPath (int slot, const juce::String& key);
    juce::uint32 getDirtyMask (int slot) const noexcept { return dirtyMaskOf (slot).load(); }
    bool hasStartingPoint (int slot) const noexcept { return hasBaselineOf (slot).load(); }
    bool areInitialised();
    int getStateChangeCounter() const noexcept { return stateChangeCounter.load(); }
    bool isRecomputePending() const noexcept { return dirtyRecomputePending.load(); }
    bool isChangeNotificationPending() const noexcept { return changeNotifyPending.load(); }
    juce::uint32 getDirtySuppressionEnd() const noexcept { return suppressDirtyUntilMs.load(); }

    // Host state: the slots' part of a save, and the commit of a restore whose records are complete.
    void writeHostState (juce::XmlElement& state);
    void restoreHostState (std::array<SlotRecord, 2>& records, int activeSlot);

private:
    // The processor holds the lock across sequences of several steps (host state, preset load);
    // nothing else takes it from outside.
    friend class KavroAudioProcessor;
    juce::CriticalSection& getLock() noexcept { return stateLock; }

    static int slotIndex (int slot) noexcept { return slot > 0 ? 1 : 0; }
    bool isDirtySuppressed() const noexcept;
    void updateDirtyBit (const juce::String& parameterID) noexcept;
    StartingPoint startingPointToSave (int slot);

    juce::MemoryBlock& blobOf (int slot) { return slot > 0 ? slotBlobB : slotBlobA; }
    juce::String& presetPathOf (int slot) { return slot > 0 ? presetBPath : presetAPath; }
    std::array<std::atomic<float>, numTrackedParams>& baselineOf (int slot) { return slot > 0 ? baselineB : baselineA; }
    std::atomic<bool>& hasBaselineOf (int slot) { return slot > 0 ? hasBaselineB : hasBaselineA; }
    const std::atomic<bool>& hasBaselineOf (int slot) const { return slot > 0 ? hasBaselineB : hasBaselineA; }
    std::atomic<uint32_t>& dirtyMaskOf (int slot) { return slot > 0 ? dirtyMaskB : dirtyMaskA; }
    const std::atomic<uint32_t>& dirtyMaskOf (int slot) const { return slot > 0 ? dirtyMaskB : dirtyMaskA; }

    juce::AudioProcessorValueTreeState& apvts;
    Qorvane::rt::MessageThreadPoller& poller;
    std::atomic<bool>& stateJustApplied;

    std::atomic<bool> changeNotifyPending { false };
    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<int> stateChangeCounter { 0 };

    juce::String presetAPath { defaultPresetKey };
    juce::String presetBPath { defaultPresetKey };
    std::array<std::atomic<float>, numTrackedParams> baselineA {};
    std::array<std::atomic<float>, numTrackedParams> baselineB {};
    std::atomic<bool> hasBaselineA { false };
    std::atomic<bool> hasBaselineB { false };
    std::atomic<uint32_t> dirtyMaskA { 0 };
    std::atomic<uint32_t> dirtyMaskB { 0 };
    std::atomic<uint32_t> suppressDirtyUntilMs { 0 };
    juce::MemoryBlock slotBlobA;
    juce::MemoryBlock slotBlobB;
    // Re-entrant; taken before slotBlobLock, which guards only the copying or swapping of a blob.
    juce::CriticalSection stateLock;
    juce::SpinLock slotBlobLock;
    // 0 = A, 1 = B.
    std::atomic<int> activeSlotIndex { 0 };
    bool slotsInitialised = false;

    JUCE_DECLARE_NON_COPYABLE (StateSlots)
};
