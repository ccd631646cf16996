// What follows the chain: the silence rule, the bypass crossfade, the state-change fade and the
// meters; and the path of a fully bypassed block.
#include "AudioEngine.h"

namespace Qorvane::dsp
{
namespace
{
float levelDb (float peak) noexcept
{
    return peak > 0.0f ? std::max (-100.0f, 20.0f * std::log10 (peak)) : -100.0f;
}

float limitedGain (float gain) noexcept { return std::clamp (gain, 0.000001f, 1.0f); }
} // namespace

// Silence rule, then the bypass crossfade and the state-change fade on the chain's output.
void AudioEngine::finishChunk (juce::AudioBuffer<float>& buffer, int offset, int numSamples, bool bypassMoving) noexcept
{
    if (blockInputPeak <= 0.000001f)
    {
        clamp.resetGains();
        limiter.resetGains();
        character.resetGritDynamics();
    }

    const auto* fade = ramps[Ramp::stateFade];
    const auto* mix = ramps[Ramp::bypassMix];
    const auto fadeActive = rampMoves (fade, numSamples) || fade[0] < 0.9999f;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* out = buffer.getWritePointer (c, offset);
        const auto* dry = dryBuffer.getReadPointer (c);
        const auto held = heldOutput[c];

        if (bypassMoving)
            for (int i = 0; i < numSamples; ++i)
                out[i] = dry[i] + (out[i] - dry[i]) * mix[i];
        if (fadeActive)
            for (int i = 0; i < numSamples; ++i)
                out[i] = held + (out[i] - held) * fade[i];

        const auto range = juce::FloatVectorOperations::findMinAndMax (out, numSamples);
        outPeak[c] = std::max ({ outPeak[c], range.getEnd(), -range.getStart() });
    }
}

BlockMeters AudioEngine::finishBlock (const juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto last = buffer.getNumSamples() - 1;
    BlockMeters meters;

    for (int c = 0; c < 2; ++c)
    {
        const auto source = std::min (c, numChannels - 1);
        lastOutput[c] = buffer.getSample (source, last);
        meters.outputLevelDb[c] = levelDb (outPeak[source]);

        if (! bypassed)
        {
            const auto gain = limitedGain (limitedGain (clamp.lowestGain (source))
                                           * limitedGain (character.gritLowestGain())
                                           * limitedGain (limiter.lowestGain (source)));
            meters.gainReductionDb[c] = 20.0f * std::log10 (gain);
        }
    }
    return meters;
}

// Fully bypassed: the host buffer passes untouched while the ramps keep moving and the input
// filters keep following the input, so that the return from bypass finds them current.
BlockMeters AudioEngine::processBypassed (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    for (int offset = 0; offset < numSamples;)
    {
        const auto chunk = std::min (numSamples - offset, chunkSize);
        ramps.render (chunk);

        if (filtersEnabled)
        {
            const auto moving = rampMoves (ramps[Ramp::hpfFreq], chunk) || rampMoves (ramps[Ramp::lpfFreq], chunk);
            inputFilters.startChunk (inputFilterRamps(), chunk, numChannels, true, moving);

            if (numChannels == 1)
                followInputFilters<1> (buffer, offset, chunk);
            else
                followInputFilters<2> (buffer, offset, chunk);
        }
        offset += chunk;
    }

    clamp.resetGains();
    limiter.resetGains();
    character.resetGritDynamics();

    for (int c = 0; c < numChannels; ++c)
        outPeak[c] = buffer.getMagnitude (c, 0, numSamples);
    buffer.getArrayOfWritePointers();  // marks the buffer as not cleared

    return finishBlock (buffer, true);
}

// The input filters take a copy of each slice, as they would on the processing path (the
// low-pass its input weighted by the high-pass's on ramp); only the result is thrown away.
template <int numChannels>
void AudioEngine::followInputFilters (const juce::AudioBuffer<float>& buffer, int offset, int numSamples) noexcept
{
    forEachSlice (numSamples, [&] (int start, int n)
    {
        PerFrame<float> copies[2];
        for (int c = 0; c < numChannels; ++c)
        {
            const auto* input = buffer.getReadPointer (c, offset + start);
            for (int i = 0; i < n; ++i)
                copies[c][(size_t) i] = finiteOrZero (input[i]);
        }
        float* const slice[2] { copies[0].data(), copies[numChannels - 1].data() };
        inputFilters.process<numChannels> (slice, start, n);
    });
}
} // namespace Qorvane::dsp
