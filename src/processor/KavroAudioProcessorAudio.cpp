// The host calls that prepare and run the audio path; the path itself is the audio engine.
#include "KavroAudioProcessor.h"
#include "dsp/AudioEngine.h"

void KavroAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock sl (slots.getLock());
    slots.captureInactiveSlotOnce();
    prepareCoreDsp (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
    requestHostValueReport();
}

// The engine prepares both channels whatever the channel count.
void KavroAudioProcessor::prepareCoreDsp (double sampleRate, int maximumBlockSize, int /*numChannels*/)
{
    setLatencySamples (0);
    stateJustApplied = false;
    audioEngine->prepare (sampleRate, maximumBlockSize, readEngineParameters());
}

// A change signalled just before the host stops processing still reaches the editor: the
// message-thread work stays pending.
void KavroAudioProcessor::releaseResources()
{
    audioEngine->release();
}

void KavroAudioProcessor::reset()
{
    audioEngine->reset();
}

void KavroAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

// The host's switch rides the same 20 ms crossfade as Kavro's own Bypass, and either one bypasses.
void KavroAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void KavroAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    if (buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
        return;

    if (! audioEngine->canProcess (buffer))
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    if (stateJustApplied.exchange (false))
        audioEngine->startStateFade (buffer.getNumChannels());

    publishMeters (audioEngine->process (buffer, readEngineParameters (hostBypassed)));
}

Qorvane::dsp::EngineParameters KavroAudioProcessor::readEngineParameters (bool hostBypassed) const noexcept
{
    using namespace ParamIds;
    const auto on = [this] (const char* id) { return getRawValue (id) > 0.5f; };
    const auto choice = [this] (const char* id) { return (int) getRawValue (id); };

    Qorvane::dsp::EngineParameters p;
    p.inGainDb = getRawValue (inGainDb);
    p.outGainDb = getRawValue (outGainDb);
    p.bypassOn = on (bypassOn) || hostBypassed;
    p.clampCeilDb = getRawValue (clampCeilDb);
    p.releaseMs = getRawValue (releaseMs);
    p.inputHpf = getRawValue (inputHpf);
    p.inputLpf = getRawValue (inputLpf);
    p.warm = on (warm);
    p.trafo = on (trafo);
    p.tube = on (tube);
    p.clara = on (clara);
    p.grit = on (grit);
    p.fx = on (fx);
    p.mode = choice (mode);
    p.safeLimiterMode = choice (safeLimiterMode);
    p.clampLinkMode = choice (clampLinkMode);
    p.optionOne = optionOne.load (std::memory_order_relaxed);
    p.svTptOff = svTptOff.load (std::memory_order_relaxed);
    return p;
}

void KavroAudioProcessor::publishMeters (const Qorvane::dsp::BlockMeters& meters) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        outputLevelDb[c].exchange (meters.outputLevelDb[c]);
        gainReductionDb[c].store (meters.gainReductionDb[c], std::memory_order_relaxed);
    }
    ++meterBlockCount;
}
