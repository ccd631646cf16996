// The block frame: preparation, reset and the loop over a block's chunks.
#include "AudioEngine.h"

namespace Qorvane::dsp
{
namespace
{
bool processorHasAvx2() noexcept
{
#if KAVRO_AVX2_BUILD
    // Asked at run time, because AVX2 instructions would fault on an x86 processor that lacks
    // them.
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

// From the 1 Hz floor of sampleRateF up to 1 MHz, above every audio interface: beyond it the
// character filters' float coefficients no longer hold them stable. A host may pass 0 before
// its device is set up; NaN and the infinities fail both comparisons.
bool isUsableRate (double sampleRate) noexcept
{
    return sampleRate >= 1.0 && sampleRate <= 1.0e6;
}
} // namespace

void AudioEngine::prepare (double sampleRate, int blockSize, const EngineParameters& p)
{
    if (! isUsableRate (sampleRate))
    {
        release();
        return;
    }

    sampleRateF = (float) sampleRate;
    // A host block size of 512 still prepares 32768 samples, so larger blocks than announced
    // usually fit in one chunk and can be crossfaded with the dry signal.
    preparedBlockSize = std::max (blockSize, 32768);
    chunkSize = std::max (preparedBlockSize, 1);

    ramps.prepare (sampleRate, chunkSize);
    // Needs the new sampleRateF, from which the cut-offs and the release and limiter coefficients
    // are derived.
    setCurrentValues (p);

    clamp.resetGains();
    limiter.resetGains();
    heldOutput[0] = heldOutput[1] = 0.0f;
    lastOutput[0] = lastOutput[1] = 0.0f;

    dryBuffer.setSize (2, preparedBlockSize, false, false, true);

    const auto cutoffs = inputCutoffs (p.inputHpf, p.inputLpf, sampleRateF);
    inputFilters.prepare (sampleRate, cutoffs.highPassHz, cutoffs.lowPassHz);
    character.prepare (sampleRate);

    // Recording the mode here keeps the first block from handing over gains that were just reset.
    lastLinkMode = p.clampLinkMode;
    avx2Build = processorHasAvx2();
}

void AudioEngine::reset() noexcept
{
    clamp.resetGains();
    limiter.resetGains();
    character.reset();
    heldOutput[0] = heldOutput[1] = 0.0f;
    // With this cleared, a state fade started before the next block rises from silence.
    lastOutput[0] = lastOutput[1] = 0.0f;
    inputFilters.reset();
}

bool AudioEngine::canProcess (const juce::AudioBuffer<float>& buffer) const noexcept
{
    // An empty block has no last sample for the meters and the held output to read.
    return preparedBlockSize > 0 && chunkSize > 0 && buffer.getNumSamples() > 0
        && buffer.getNumChannels() > 0 && buffer.getNumChannels() <= 2
        && buffer.getNumChannels() <= dryBuffer.getNumChannels();
}

void AudioEngine::startStateFade (int numChannels) noexcept
{
    heldOutput[0] = lastOutput[0];
    heldOutput[1] = numChannels >= 2 ? lastOutput[1] : lastOutput[0];
    // Jumping to 0 first restarts a fade that is still running. The held value is the output as
    // already faded, so the restart causes no step.
    ramps.stateFadeSmoother.setCurrentAndTargetValue (0.0f);
    ramps.stateFadeSmoother.setTargetValue (1.0f);
}

BlockMeters AudioEngine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& p) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    const auto bypassMoving = setUpBypass (p.bypassOn, numSamples);
    // Read after setUpBypass has set the target, so a bypass released in this block already takes
    // the processing path.
    const auto fullyBypassed = ! ramps.bypassMixSmoother.isSmoothing()
                            && ramps.bypassMixSmoother.getCurrentValue() <= 0.0001f;

    // Must precede setTargets, which uses it for the filters' on weights.
    filtersEnabled = p.svTptOff <= 0;
    // The shape stays within 0 to 2: a non-zero mode with optionOne 0 gives 1, and optionOne 5
    // gives 2.
    clamp.setShape (std::min (std::max (p.mode != 0 ? 1 : 0, p.optionOne), 2));
    changeLinkMode (p.clampLinkMode, numChannels);
    setTargets (p);

    auto inputPeak = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        inputPeak = std::max (inputPeak, buffer.getMagnitude (c, 0, numSamples));
    character.resetIdleStages (p, ramps, inputPeak);
    character.updateDrift (numSamples);

    ramps.releaseCoefSmoother.setTargetValue (releaseCoefficient (p.releaseMs));

    // Leaves only after the targets are set, so the ramps follow setting changes during bypass
    // too.
    if (fullyBypassed)
        return processBypassed (buffer);

    blockInputPeak = 0.0f;
    outPeak[0] = outPeak[1] = 0.0f;
    clamp.startBlock();
    character.startBlock();
    limiter.startBlock();

    for (int offset = 0; offset < numSamples;)
    {
        // With a chunkSize of 32768, a block of 40000 samples runs as chunks of 32768 and 7232.
        const auto chunk = std::min (numSamples - offset, chunkSize);

        // The chain works in place, so the dry signal is saved before it runs. Each chunk is
        // stored from index 0, where finishChunk reads it.
        if (bypassMoving)
            for (int c = 0; c < numChannels; ++c)
                dryBuffer.copyFrom (c, 0, buffer, c, offset, chunk);

        // The later steps of the chunk read these rendered ramps, so rendering comes first.
        ramps.render (chunk);
        startChunk (chunk, numChannels);

        if (numChannels == 1)
            runChunk<1> (buffer.getArrayOfWritePointers(), offset, chunk);
        else
            runChunk<2> (buffer.getArrayOfWritePointers(), offset, chunk);

        finishChunk (buffer, offset, chunk, bypassMoving);
        offset += chunk;
    }

    return finishBlock (buffer, false);
}
} // namespace Qorvane::dsp
