// The chain built a second time for processors with AVX2, chosen in prepare. `flatten` takes
// every stage into this one function, built for AVX2; whatever it still calls stays baseline
// code. It does the same arithmetic in the same order (the core never fuses a multiply and an
// add), so both builds give every sample bit for bit the same.
#include "ChainKernel.h"

#if KAVRO_AVX2_BUILD
namespace Qorvane::dsp
{
template <int numChannels>
[[gnu::flatten, gnu::target ("avx2")]] void AudioEngine::processChunkAvx2 (float* const* channels, int offset, int numSamples) noexcept
{
    processChunk<numChannels> (channels, offset, numSamples);
}

template void AudioEngine::processChunkAvx2<1> (float* const*, int, int) noexcept;
template void AudioEngine::processChunkAvx2<2> (float* const*, int, int) noexcept;
} // namespace Qorvane::dsp
#endif
