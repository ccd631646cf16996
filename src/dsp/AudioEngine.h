#pragma once

#include "CharacterChain.h"
#include "Clamp.h"
#include "CutoffRule.h"
#include "EngineParameters.h"
#include "InputFilterSection.h"
#include "ParameterRamps.h"
#include "SafetyLimiter.h"
#include "ValueCache.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>

// Whether the chain is also built for AVX2 (x86 with GCC or Clang).
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
 #define KAVRO_AVX2_BUILD 1
#else
 #define KAVRO_AVX2_BUILD 0
#endif

namespace Qorvane::dsp
{
// What one processed block leaves for the editor's meters. For a mono stream both entries hold
// channel 0's value.
struct BlockMeters
{
    float outputLevelDb[2] { -100.0f, -100.0f };  // output peak, -100 dBFS for silence
    float gainReductionDb[2] { 0.0f, 0.0f };      // clamp, grit and limiter together, -120 .. 0 dB
};

// The whole audio path on plain values: block set-up, parameter ramps, the per-sample chain
// (input filters, character stages, clamp, output gain and safety limiter), the bypass crossfade,
// the state-change fade and the meter values. Everything is allocated in prepare.
//
// The work is spread over files by concern: AudioEngine.cpp the block frame, AudioEngineSetup.cpp
// the block set-up, ChainKernel.h the chain over a chunk (built by AudioEngineChain.cpp, and by
// AudioEngineChainAvx2.cpp for processors with AVX2), AudioEngineOutput.cpp the bypass, the state
// fade, the meters and the bypassed path.
class AudioEngine
{
public:
    // Both channels are prepared whatever the layout. A rate the engine cannot render at leaves
    // it unprepared, so that blocks come out silent until a preparation with a usable rate.
    void prepare (double sampleRate, int blockSize, const EngineParameters&);
    // Until the next prepare, blocks are only cleared.
    void release() noexcept { preparedBlockSize = 0; }
    // Clears the audio memory of filters and dynamics; smoothers and settings stay.
    void reset() noexcept;

    bool canProcess (const juce::AudioBuffer<float>&) const noexcept;
    // A new state was applied: the next block starts at the last output and fades into it.
    void startStateFade (int numChannels) noexcept;
    // Processes a block that canProcess accepted, in place.
    BlockMeters process (juce::AudioBuffer<float>&, const EngineParameters&) noexcept;

    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    ParameterRamps ramps;
    InputFilterSection inputFilters;
    CharacterChain character;
    Clamp clamp;
    SafetyLimiter limiter;

private:
    friend struct ChainBuildSwitch;  // lets the tests run the baseline build on an AVX2 processor

    // Block set-up.
    template <typename Assign>
    void assignSettings (const EngineParameters&, const InputCutoffs&, bool filtersOn, Assign&&) noexcept;
    void setCurrentValues (const EngineParameters&) noexcept;
    bool setUpBypass (bool bypassOn, int numSamples) noexcept;
    void changeLinkMode (int linkMode, int numChannels) noexcept;
    void setTargets (const EngineParameters&) noexcept;
    float releaseCoefficient (float releaseMs) noexcept;
    float limiterCoefficient (int limiterMode) noexcept;
    InputFilterSection::Ramps inputFilterRamps() const noexcept;

    // The chain over a chunk.
    void startChunk (int numSamples, int numChannels) noexcept;
    template <int numChannels>
    void runChunk (float* const* channels, int offset, int numSamples) noexcept;
    template <int numChannels>
    void processChunk (float* const* channels, int offset, int numSamples) noexcept;
    template <int numChannels>
    void processChunkBaseline (float* const* channels, int offset, int numSamples) noexcept;
    template <int numChannels>
    void processChunkAvx2 (float* const* channels, int offset, int numSamples) noexcept;
    static float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

    // Bypass, state fade, meters and the bypassed path.
    void finishChunk (juce::AudioBuffer<float>&, int offset, int numSamples, bool bypassMoving) noexcept;
    BlockMeters finishBlock (const juce::AudioBuffer<float>&, bool bypassed) noexcept;
    BlockMeters processBypassed (juce::AudioBuffer<float>&) noexcept;
    template <int numChannels>
    void followInputFilters (const juce::AudioBuffer<float>&, int offset, int numSamples) noexcept;

    juce::AudioBuffer<float> dryBuffer;
    ValueCache<float> releaseCoefCache, inGainCache, outGainCache, ceilGainCache;
    ValueCache<std::pair<int, float>> limiterCoefCache;
    int lastLinkMode = -1;
    float heldOutput[2] {};
    float lastOutput[2] {};
    float sampleRateF = 44100.0f;
    int preparedBlockSize = 0;
    int chunkSize = 0;
    bool avx2Build = false;  // chunks run through the chain's AVX2 build

    // Values of the current block and chunk.
    bool filtersEnabled = true;
    float blockInputPeak = 0.0f;
    float outPeak[2] {};
    LinkPath linkPath = LinkPath::linked;
};
} // namespace Qorvane::dsp
