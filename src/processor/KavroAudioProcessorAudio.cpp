// The host calls that prepare and run the audio path; the path itself is the audio engine.
#include "KavroAudioProcessor.h"

void KavroAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock sl (stateLock);
    captureInactiveSlotOnFirstPrepare();
    prepareCoreDsp (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
    requestHostValueReport();
}

void KavroAudioProcessor::prepareCoreDsp (double sampleRate, int maximumBlockSize, int numChannels)
{
    setLatencySamples (0);
    stateJustApplied = false;
    audioEngine.prepare (sampleRate, maximumBlockSize, numChannels, readEngineParameters());
}

void KavroAudioProcessor::releaseResources()
{
    audioEngine.release();
    rtAsync.clearPending();
    changeNotifyPending = false;
    cancelPendingUpdate();
}

void KavroAudioProcessor::reset()
{
    audioEngine.reset();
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

    if (! audioEngine.canProcess (buffer))
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    if (stateJustApplied.exchange (false))
        audioEngine.startStateFade (buffer.getNumChannels());

    publishMeters (audioEngine.process (buffer, readEngineParameters (hostBypassed)));
}

Qorvane::dsp::EngineParameters KavroAudioProcessor::readEngineParameters (bool hostBypassed) const noexcept
{
    const auto read = [] (const std::atomic<float>* parameter) { return parameter->load (std::memory_order_relaxed); };
    const auto on = [&read] (const std::atomic<float>* parameter) { return read (parameter) > 0.5f; };
    const auto choice = [&read] (const std::atomic<float>* parameter) { return (int) read (parameter); };

    Qorvane::dsp::EngineParameters p;
    p.inGainDb = read (inGainDbParam);
    p.outGainDb = read (outGainDbParam);
    p.bypassOn = on (bypassOnParam) || hostBypassed;
    p.clampCeilDb = read (clampCeilDbParam);
    p.releaseMs = read (releaseMsParam);
    p.inputHpf = read (inputHpfParam);
    p.inputLpf = read (inputLpfParam);
    p.warm = on (warmParam);
    p.trafo = on (trafoParam);
    p.tube = on (tubeParam);
    p.clara = on (claraParam);
    p.grit = on (gritParam);
    p.fx = on (fxParam);
    p.mode = choice (modeParam);
    p.safeLimiterMode = choice (safeLimiterModeParam);
    p.clampLinkMode = choice (clampLinkModeParam);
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
