#pragma once

#include "MessageThreadPoller.h"
#include "stateformat/ParameterIds.h"
#include "dsp/AudioEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class PresetManager;

class KavroAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::AsyncUpdater
{
public:
    KavroAudioProcessor();
    ~KavroAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override { return "Kavro"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // The host's own bypass switch is bypassOn, so wrappers add no seventeenth parameter.
    juce::AudioProcessorParameter* getBypassParameter() const override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState apvts;

    std::atomic<float>* inGainDbParam = nullptr;
    std::atomic<float>* outGainDbParam = nullptr;
    std::atomic<float>* bypassOnParam = nullptr;
    std::atomic<float>* clampCeilDbParam = nullptr;
    std::atomic<float>* releaseMsParam = nullptr;
    std::atomic<float>* inputHpfParam = nullptr;
    std::atomic<float>* inputLpfParam = nullptr;
    std::atomic<float>* warmParam = nullptr;
    std::atomic<float>* trafoParam = nullptr;
    std::atomic<float>* tubeParam = nullptr;
    std::atomic<float>* claraParam = nullptr;
    std::atomic<float>* gritParam = nullptr;
    std::atomic<float>* fxParam = nullptr;
    std::atomic<float>* modeParam = nullptr;
    std::atomic<float>* safeLimiterModeParam = nullptr;
    std::atomic<float>* clampLinkModeParam = nullptr;

    // ---- audio path ----
    // The editor's extra options: knee shape (read with mode), a setting held for the editor
    // only, and 1 to take the input filters out. Written by the message thread, read per block.
    std::atomic<int> optionOne { 0 };
    std::atomic<int> optionTwo { 0 };
    std::atomic<int> svTptOff { 0 };

    Qorvane::dsp::AudioEngine audioEngine;

    // Raised by a slot apply or preset load; the next block fades from the last output into it.
    std::atomic<bool> stateJustApplied { false };

    // Meter values, written once per processed block.
    std::atomic<float> outputLevelDb[2] { -100.0f, -100.0f };
    std::atomic<float> gainReductionDb[2] { 0.0f, 0.0f };
    std::atomic<int> meterBlockCount { 0 };

    void prepareCoreDsp (double sampleRate, int maximumBlockSize, int numChannels);
    // ---- end of audio path ----

    std::atomic<bool> changeNotifyPending { false };
    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<int> stateChangeCounter { 0 };

    std::unique_ptr<PresetManager> presetManager;

    Qorvane::rt::MessageThreadPoller rtAsync { [this] { handleAsyncUpdate(); } };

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
    juce::CriticalSection stateLock;
    juce::SpinLock slotBlobLock;
    std::atomic<bool> isStateA { true };
    bool slotsInitialised = false;
    std::atomic<int> uiShortcutsEnabled { 1 };
    std::atomic<int> activeSlotIndex { 0 };

    // ---- A/B state slots (slot > 0 is B, anything else A) ----
    // Starting point of a slot: each tracked parameter's normalised value.
    void captureBaseline (int slot);
    void ensureSlotBaseline (int slot);
    void recomputeDirtyMask (int slot);
    void captureCurrentToSlot (juce::MemoryBlock& target);
    bool applySlotState (const juce::MemoryBlock& blob);
    juce::String getSlotPresetPath (int slot);
    bool copyActiveSlotToOther();
    bool copySlot (int from, int to);
    bool readSlotBlob (int slot, juce::MemoryBlock& out);
    void readSlotBaseline (int slot, std::vector<float>& out);
    bool writeSlotBlob (int slot, const juce::MemoryBlock& blob);
    void writeSlotMeta (int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                        const std::vector<float>& baseline);
    bool isValidStateBlob (const void* data, size_t sizeInBytes) const;
    void selectSlotA();
    void selectSlotB();
    // Opens or lengthens the window in which parameter changes leave the masks alone.
    void extendDirtySuppression (juce::uint32 milliseconds);
    void signalStateChanged();

private:
    void bindParameterPointers();
    void loadDefaultPreset();
    void captureInactiveSlotOnFirstPrepare();

    void selectSlot (int slot);
    bool isDirtySuppressed() const noexcept;
    void updateDirtyBit (const juce::String& parameterID) noexcept;
    std::array<float, numTrackedParams> startingPointToSave (int slot);
    static int slotIndex (int slot) noexcept { return slot > 0 ? 1 : 0; }
    juce::MemoryBlock& blobOf (int slot) { return slot > 0 ? slotBlobB : slotBlobA; }
    juce::String& presetPathOf (int slot) { return slot > 0 ? presetBPath : presetAPath; }
    std::array<std::atomic<float>, numTrackedParams>& baselineOf (int slot) { return slot > 0 ? baselineB : baselineA; }
    std::atomic<bool>& hasBaselineOf (int slot) { return slot > 0 ? hasBaselineB : hasBaselineA; }
    std::atomic<uint32_t>& dirtyMaskOf (int slot) { return slot > 0 ? dirtyMaskB : dirtyMaskA; }

    // ---- audio path ----
    Qorvane::dsp::EngineParameters readEngineParameters() const noexcept;
    void publishMeters (const Qorvane::dsp::BlockMeters&) noexcept;
    // ---- end of audio path ----

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KavroAudioProcessor)
};
