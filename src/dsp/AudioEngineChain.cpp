// The chain over a chunk: its set-up and its baseline build.
#include "ChainKernel.h"

namespace Qorvane::dsp
{
void AudioEngine::startChunk (int numSamples, int numChannels) noexcept
{
    // The ramps are already rendered here. A smoother that reached its target within this chunk no
    // longer reports smoothing, though its values still change, so the rendered values are checked
    // as well.
    const auto filtersMoving = ramps.hpfFreqSmoother.isSmoothing() || ramps.lpfFreqSmoother.isSmoothing()
                            || rampMoves (ramps[Ramp::hpfFreq], numSamples) || rampMoves (ramps[Ramp::lpfFreq], numSamples);
    inputFilters.startChunk (inputFilterRamps(), numSamples, numChannels, filtersEnabled, filtersMoving);
    character.startChunk (ramps, numSamples);
    linkPath = linkPathFor (ramps[Ramp::dualMono], numSamples);
    limiter.startChunk (ramps[Ramp::limiterOn], numSamples);
}

template <int numChannels>
void AudioEngine::runChunk (float* const* channels, int offset, int numSamples) noexcept
{
#if KAVRO_AVX2_BUILD
    // The flag is set in prepare; the surrounding condition matches the one under which
    // processChunkAvx2 is defined.
    if (avx2Build)
    {
        processChunkAvx2<numChannels> (channels, offset, numSamples);
        return;
    }
#endif
    processChunkBaseline<numChannels> (channels, offset, numSamples);
}

template <int numChannels>
[[gnu::flatten]] void AudioEngine::processChunkBaseline (float* const* channels, int offset, int numSamples) noexcept
{
    processChunk<numChannels> (channels, offset, numSamples);
}

// AudioEngine.cpp calls runChunk without seeing its body, so both channel counts must be
// instantiated here or linking fails.
template void AudioEngine::runChunk<1> (float* const*, int, int) noexcept;
template void AudioEngine::runChunk<2> (float* const*, int, int) noexcept;
} // namespace Qorvane::dsp
