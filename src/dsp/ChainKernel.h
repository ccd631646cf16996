#pragma once

// The chain over one chunk, slice by slice: input filters, the character stages before the
// clamp, the clamp, fx, output gain and safety limiter. Each stage's state depends only on its
// own input and the ramps, so running every stage over a slice before the next stage gives
// exactly the result of running the chain sample by sample. AudioEngineChain.cpp and
// AudioEngineChainAvx2.cpp build it.
#include "AudioEngine.h"

namespace Qorvane::dsp
{
template <int numChannels>
void AudioEngine::processChunk (float* const* channels, int offset, int numSamples) noexcept
{
    float* const chunk[2] { channels[0] + offset, channels[numChannels - 1] + offset };

    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < numSamples; ++i)
            chunk[c][i] = finiteOrZero (chunk[c][i]);
        const auto range = juce::FloatVectorOperations::findMinAndMax (chunk[c], numSamples);
        blockInputPeak = std::max ({ blockInputPeak, range.getEnd(), -range.getStart() });
    }

    const Clamp::Controls clampControls { ramps.ceilClampGains(), ramps.ceilShapeGains(), ramps.releaseCoefs(),
                                          ramps[Ramp::gritMix], ramps[Ramp::dualMono] };
    const SafetyLimiter::Controls limiterControls { ramps[Ramp::outGain], ramps[Ramp::limiterOn], ramps.limiterCoefs(),
                                                    ramps[Ramp::dualMono] };

    forEachSlice (numSamples, [&] (int start, int n)
    {
        float* const slice[2] { chunk[0] + start, chunk[1] + start };
        inputFilters.process<numChannels> (slice, start, n);
        character.processBeforeClamp<numChannels> (slice, start, n);
        clamp.process<numChannels> (slice, n, clampControls.from (start), linkPath);
        character.processAfterClamp<numChannels> (slice, start, n);
        limiter.process<numChannels> (slice, n, limiterControls.from (start), linkPath);
    });
}
} // namespace Qorvane::dsp
