#include "KavroAudioProcessor.h"
#include "dsp/AudioEngine.h"
#include "presets/PresetManager.h"

KavroAudioProcessor::KavroAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "KavroParams", createParameterLayout()),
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

KavroAudioProcessor::~KavroAudioProcessor()
{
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
        slots.extendDirtySuppression (250);
        presetManager->loadPresetFile (file);
    }
    slots.startFromLiveState (found);
}

// Any thread, the audio thread included: atomics only, no lock, no allocation.
void KavroAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    slots.parameterChanged (parameterID);
}

void KavroAudioProcessor::handleAsyncUpdate()
{
    const juce::ScopedLock sl (slots.getLock());
    if (slots.takeRecomputeRequest())
        slots.recomputeDirtyMask (slots.getActiveSlot());
    if (slots.takeChangeNotification())
        sendChangeMessage();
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
    return apvts.getParameter (ParamIds::bypassOn);
}
