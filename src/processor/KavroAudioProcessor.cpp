#include "KavroAudioProcessor.h"
#include "DirtySuppression.h"
#include "dsp/AudioEngine.h"
#include "presets/PresetManager.h"
#include "stateformat/SavedState.h"

KavroAudioProcessor::KavroAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, SavedState::parameterTreeTag, createParameterLayout()),
      audioEngine (std::make_unique<Qorvane::dsp::AudioEngine>())
{
    presetManager = std::make_unique<PresetManager> (apvts, "Kavro");
    bindParameterPointers();
    outputLevelDb[0].store (-100.0f);
    outputLevelDb[1].store (-100.0f);

    for (auto* id : trackedParamIds)
        apvts.addParameterListener (id, this);

    loadDefaultPreset();

    rtAsync.startTimer (16);
}

// A host may destroy the processor on a thread of its own while the message thread runs the
// parameter tree's timer or the poller: the message thread is held from here until every member
// is gone.
KavroAudioProcessor::~KavroAudioProcessor()
{
    messageThreadHold.hold();
    rtAsync.stop();
    cancelPendingUpdate();
    slots.clearChangeNotification();

    for (auto* id : trackedParamIds)
        apvts.removeParameterListener (id, this);
}

void KavroAudioProcessor::bindParameterPointers()
{
    for (size_t i = 0; i < numParameters; ++i)
        rawParameterValues[i] = apvts.getRawParameterValue (parameterTable[i].id);
}

// Both slots start from the default preset when it exists, else from the parameter defaults.
void KavroAudioProcessor::loadDefaultPreset()
{
    const juce::ScopedLock sl (slots.getLock());
    const auto file = presetManager->resolvePresetFile (defaultPresetKey);
    const auto found = file.existsAsFile();
    if (found)
    {
        slots.extendDirtySuppression (DirtySuppression::stateAppliedWindowMs);
        presetManager->loadPresetFile (file);
    }
    slots.startFromLiveState (found);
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

// Any thread, the audio thread included: atomics only, no lock, no allocation.
void KavroAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    slots.parameterChanged (parameterID);
}

void KavroAudioProcessor::handleAsyncUpdate()
{
    if (hostValueReportPending.exchange (false))
        reportParameterValuesToHost();

    bool changed = false;
    {
        const juce::ScopedLock sl (slots.getLock());
        if (slots.takeRecomputeRequest())
            slots.recomputeDirtyMask (slots.getActiveSlot());
        changed = slots.takeChangeNotification();
    }

    // The listeners are called here, inside the poller's callback, which a destructor on another
    // thread waits for: a change message of its own could still be delivering while the
    // broadcaster is destroyed.
    if (changed)
        sendSynchronousChangeMessage();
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
