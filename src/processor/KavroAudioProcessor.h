#pragma once

#include "MessageThreadHold.h"
#include "MessageThreadPoller.h"
#include "StateSlots.h"
#include "stateformat/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class PresetManager;
enum class PresetSaveError;
enum class PresetDeleteResult;

namespace Qorvane::dsp
{
class AudioEngine;
struct BlockMeters;
struct EngineParameters;
} // namespace Qorvane::dsp

class KavroAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::AsyncUpdater
{
    // Declared first, so that it is released last: see the destructor.
    Qorvane::rt::MessageThreadHold messageThreadHold;

public:
    KavroAudioProcessor();
    ~KavroAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override { return "Kavro"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    // The host's own switch where it has no bypass parameter of ours (LV2's enabled port).
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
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
    const juce::String getProgramName (int) override { return getName(); }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // Under VST3 the host's own bypass switch is bypassOn, so the wrapper adds no seventeenth
    // parameter. JUCE's LV2 wrapper would write its enabled port into that parameter every block,
    // overruling the user and notifying listeners from the audio thread: there it is none.
    juce::AudioProcessorParameter* getBypassParameter() const override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState apvts;

    // The live value of a parameter, for the audio path; the ID must name a parameter.
    float getRawValue (std::string_view parameterID) const noexcept
    {
        return rawParameterValues[parameterIndex (parameterID)]->load (std::memory_order_relaxed);
    }

    // ---- audio path ----
    // The editor's extra options: knee shape (read with mode), a setting held for the editor
    // only, and 1 to take the input filters out. Written by the message thread, read per block.
    std::atomic<int> optionOne { 0 };
    std::atomic<int> optionTwo { 0 };
    std::atomic<int> svTptOff { 0 };

    // Raised by a slot apply or preset load; the next block fades from the last output into it.
    std::atomic<bool> stateJustApplied { false };
    // Raised by a preparation or restore under LV2; the poller then reports every value to the host.
    std::atomic<bool> hostValueReportPending { false };

    void prepareCoreDsp (double sampleRate, int maximumBlockSize, int numChannels);
    const Qorvane::dsp::AudioEngine& getAudioEngine() const noexcept { return *audioEngine; }

    // Meter values of the last processed block, channel 0 or 1; the audio path publishes them once
    // per block (a test may stand in for it).
    void publishMeters (const Qorvane::dsp::BlockMeters&) noexcept;
    float getOutputLevelDb (int channel) const noexcept { return outputLevelDb[channel & 1].load(); }
    float getGainReductionDb (int channel) const noexcept { return gainReductionDb[channel & 1].load(); }
    int getMeterBlockCount() const noexcept { return meterBlockCount.load(); }
    // ---- end of audio path ----

    // ---- A/B state slots (slot > 0 is B, anything else A); each call takes the state lock ----
    StateSlots& getStateSlots() noexcept { return slots; }
    const StateSlots& getStateSlots() const noexcept { return slots; }
    void captureBaseline (int slot) { slots.captureBaseline (slot); }
    void ensureSlotBaseline (int slot) { slots.ensureSlotBaseline (slot); }
    void recomputeDirtyMask (int slot) { slots.recomputeDirtyMask (slot); }
    void captureCurrentToSlot (juce::MemoryBlock& target) { slots.captureCurrentToSlot (target); }
    bool applySlotState (const juce::MemoryBlock& blob) { return slots.applySlotState (blob); }
    juce::String getSlotPresetPath (int slot) { return slots.getSlotPresetPath (slot); }
    bool copyActiveSlotToOther() { return slots.copyActiveSlotToOther(); }
    bool copySlot (int from, int to) { return slots.copySlot (from, to); }
    bool readSlotBlob (int slot, juce::MemoryBlock& out) { return slots.readSlotBlob (slot, out); }
    void readSlotBaseline (int slot, std::vector<float>& out) { slots.readSlotBaseline (slot, out); }
    bool writeSlotBlob (int slot, const juce::MemoryBlock& blob) { return slots.writeSlotBlob (slot, blob); }
    void writeSlotMeta (int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                        const std::vector<float>& baseline)
    {
        slots.writeSlotMeta (slot, presetKey, dirty, hasBaseline, baseline);
    }
    bool resetSlotToDefault (int slot) { return slots.resetSlotToDefaults (slot); }
    // The process-wide state clipboard (StateClipboard). A copy takes the slot's state, key, change
    // mark and starting point; a paste replaces the slot with them (live at once for the active
    // slot). False when nothing was copied or pasted.
    bool copySlotState (int slot);
    bool pasteStateIntoSlot (int slot);
    // Whether the clipboard holds a state a paste would accept.
    bool canPasteState() const;
    bool isValidStateBlob (const void* data, size_t sizeInBytes) const { return slots.isValidStateBlob (data, sizeInBytes); }
    void selectSlotA() { slots.selectSlot (0); }
    void selectSlotB() { slots.selectSlot (1); }
    void extendDirtySuppression (juce::uint32 milliseconds) { slots.extendDirtySuppression (milliseconds); }
    void signalStateChanged() { slots.signalStateChanged(); }

    // Bit 0: keyboard shortcuts on; bit 1: the per-user shortcut file decided, which a host state
    // then leaves alone.
    int getShortcutFlags() const noexcept { return uiShortcutsEnabled.load(); }
    void setShortcutFlags (int flags) noexcept { uiShortcutsEnabled = flags; }
    // The cell itself, for the editors that share the per-user switch.
    std::atomic<int>& getShortcutCell() noexcept { return uiShortcutsEnabled; }

    PresetManager& getPresetManager() noexcept { return *presetManager; }

    // Loads a preset into the active slot under the state lock: its key becomes the slot's key and
    // its values the slot's starting point; bypass keeps its value. False when the file is missing
    // or refused, and then nothing but the suppression window has changed.
    bool loadPreset (const juce::String& key);
    // Cleans the name, writes the live state as exactly userPresetTarget (clean name) and loads it
    // as "User/<clean name>", all under the state lock. A name that does not clean gives
    // invalidTarget; any failure leaves the files and the slots as they were. A written preset that
    // does not load back gives savedNotLoaded, with the slots as they were.
    PresetSaveError saveUserPreset (const juce::String& name);
    // Deletes the preset the confirmation named (exactly that key); the active slot falls back to
    // the default preset only while it still holds that key. Under the state lock.
    PresetDeleteResult deletePreset (const juce::String& key);

    // Hands work from any thread to the message thread (handleAsyncUpdate).
    Qorvane::rt::MessageThreadPoller rtAsync { [this] { handleAsyncUpdate(); } };

private:
    void bindParameterPointers();
    void loadDefaultPreset();
    void requestHostValueReport() noexcept;
    void reportParameterValuesToHost();

    // In parameterTable order.
    std::array<std::atomic<float>*, numParameters> rawParameterValues {};

    // ---- audio path ----
    void processAudio (juce::AudioBuffer<float>&, bool hostBypassed);
    Qorvane::dsp::EngineParameters readEngineParameters (bool hostBypassed = false) const noexcept;

    std::unique_ptr<Qorvane::dsp::AudioEngine> audioEngine;
    std::atomic<float> outputLevelDb[2] { -100.0f, -100.0f };
    std::atomic<float> gainReductionDb[2] { 0.0f, 0.0f };
    std::atomic<int> meterBlockCount { 0 };
    // ---- end of audio path ----

    std::unique_ptr<PresetManager> presetManager;
    StateSlots slots { apvts, rtAsync, stateJustApplied };
    std::atomic<int> uiShortcutsEnabled { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KavroAudioProcessor)
};
