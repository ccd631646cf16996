#include "KavroAudioProcessor.h"
#include "presets/PresetManager.h"

KavroAudioProcessor::KavroAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "KavroParams", createParameterLayout())
{
    presetManager = std::make_unique<PresetManager> (apvts, "Kavro");
    bindParameterPointers();
    outputLevelDb[0].store (-100.0f);
    outputLevelDb[1].store (-100.0f);

    for (auto* id : trackedParamIds)
        apvts.addParameterListener (id, this);

    dirtyMaskA = 0;
    dirtyMaskB = 0;
    activeSlotIndex = 0;

    loadDefaultPreset();

    rtAsync.startTimer (16);
}

KavroAudioProcessor::~KavroAudioProcessor()
{
    rtAsync.stop();
    cancelPendingUpdate();
    changeNotifyPending = false;

    for (auto* id : trackedParamIds)
        apvts.removeParameterListener (id, this);
}

void KavroAudioProcessor::bindParameterPointers()
{
    using namespace ParamIds;
    const std::pair<std::atomic<float>**, const char*> pointers[] {
        { &inGainDbParam, inGainDb },   { &outGainDbParam, outGainDb }, { &bypassOnParam, bypassOn },
        { &clampCeilDbParam, clampCeilDb }, { &releaseMsParam, releaseMs }, { &inputHpfParam, inputHpf },
        { &inputLpfParam, inputLpf },   { &warmParam, warm },           { &trafoParam, trafo },
        { &tubeParam, tube },           { &claraParam, clara },         { &gritParam, grit },
        { &fxParam, fx },               { &modeParam, mode },           { &safeLimiterModeParam, safeLimiterMode },
        { &clampLinkModeParam, clampLinkMode },
    };

    for (const auto& [pointer, id] : pointers)
        *pointer = apvts.getRawParameterValue (id);
}

// Both slots start from the default preset when it exists, else from the parameter defaults.
void KavroAudioProcessor::loadDefaultPreset()
{
    const juce::ScopedLock sl (stateLock);
    if (const auto file = presetManager->resolvePresetFile (defaultPresetKey); file.existsAsFile())
    {
        extendDirtySuppression (250);
        presetManager->loadPresetFile (file);
        captureCurrentToSlot (slotBlobA);
        slotBlobB = slotBlobA;
        isStateA = true;
        activeSlotIndex = 0;
        slotsInitialised = true;
        presetAPath = presetBPath = defaultPresetKey;
    }

    captureBaseline (0);
    for (size_t i = 0; i < baselineA.size(); ++i)
        baselineB[i].store (baselineA[i].load (std::memory_order_relaxed), std::memory_order_relaxed);
    hasBaselineB = true;
    dirtyMaskA = 0;
    dirtyMaskB = 0;
}

// JUCE's LV2 wrapper tells the host a parameter's value only after it changes, so hosts would
// show every control at 0 until touched. Every value is sent once from the message thread after
// each preparation and restore: the wrapper prepares only once its listeners are registered, on
// the host's thread, so the report never meets that list while it changes. VST3 hosts read the
// values themselves, and there the same notification would count as a user's edit.
void KavroAudioProcessor::requestHostValueReport() noexcept
{
    if (wrapperType != wrapperType_LV2)
        return;
    hostValueReportPending = true;
    rtAsync.request();
}

void KavroAudioProcessor::reportParameterValuesToHost()
{
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

bool KavroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessorParameter* KavroAudioProcessor::getBypassParameter() const
{
    if (wrapperType == wrapperType_LV2)
        return nullptr;
    return apvts.getParameter (ParamIds::bypassOn);
}
