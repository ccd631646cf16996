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
class AudioEngine
{
public:
    void prepare (double sampleRate, int blockSize, int numChannels, const EngineParameters&);
    // Until the next prepare, blocks are only cleared.
    void release() noexcept { preparedBlockSize = 0; }
    // Clears the audio memory of filters and dynamics; smoothers and settings stay.
    void reset() noexcept;

    bool canProcess (const juce::AudioBuffer<float>&) const noexcept;
    // A new state was applied: the next block starts at the last output and fades into it.
    void startStateFade (int numChannels) noexcept;
    // Processes a block that canProcess accepted, in place.
    BlockMeters process (juce::AudioBuffer<float>&, const EngineParameters&) noexcept;

    float getSampleRate() const noexcept { return sampleRateF; }

    // Whether chunks run through the AVX2 build of the chain (set in prepare where the processor
    // has AVX2; tests switch it to compare both builds).
    bool wideInstructions = false;
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    ParameterRamps ramps;
    InputFilterSection inputFilters;
    CharacterChain character;
    Clamp clamp;
    SafetyLimiter limiter;

private:
    template <typename Assign>
    void assignSettings (const EngineParameters&, const InputCutoffs&, bool filtersOn, Assign&&) noexcept;
    void setCurrentValues (const EngineParameters&) noexcept;
    bool setUpBypass (bool bypassOn, int numSamples) noexcept;
    void changeLinkMode (int linkMode, int numChannels) noexcept;
    void updateLimiterCoefficient (int limiterMode) noexcept;
    void setTargets (const EngineParameters&) noexcept;
    float releaseCoefficient (float releaseMs) noexcept;
    float limiterCoefficient (int limiterMode) const noexcept;
    InputFilterSection::Ramps inputFilterRamps() const noexcept;

    void startChunk (int numSamples, int numChannels) noexcept;
    template <int numChannels>
    void runChunk (float* const* channels, int offset, int numSamples) noexcept;
    template <int numChannels>
    void processChunk (float* const* channels, int offset, int numSamples) noexcept;
    template <int numChannels>
    void processChunkBaseline (float* const* channels, int offset, int numSamples) noexcept;
    template <int numChannels>
    void processChunkWide (float* const* channels, int offset, int numSamples) noexcept;
    Clamp::Controls clampControls() const noexcept;
    template <int numChannels>
    void applySafeLimiter (int i, float* frame) noexcept;
    template <int numChannels>
    bool clampRests (const float* const* chunk, int numSamples) const noexcept;
    template <int numChannels>
    bool limiterRests (const float* const* chunk, int numSamples) const noexcept;
    void finishChunk (juce::AudioBuffer<float>&, int offset, int numSamples, bool bypassMoving) noexcept;
    BlockMeters finishBlock (const juce::AudioBuffer<float>&, bool bypassed) noexcept;

    BlockMeters processBypassed (juce::AudioBuffer<float>&) noexcept;
    template <int numChannels>
    void followInputFilters (const juce::AudioBuffer<float>&, int offset, int numSamples) noexcept;

    juce::AudioBuffer<float> dryBuffer;
    ValueCache releaseCoefCache, inGainCache, outGainCache, ceilGainCache;
    int limiterModeCache = -1;
    float limiterRateCache = 0.0f;
    int lastLinkMode = -1;
    float heldOutput[2] {};
    float lastOutput[2] {};
    float sampleRateF = 44100.0f;
    int preparedBlockSize = 0;
    int chunkSize = 0;

    // Values of the current block and chunk.
    bool filtersEnabled = true;
    float blockInputPeak = 0.0f;
    float outPeak[2] {};
    LinkPath linkPath = LinkPath::linked;
};
} // namespace Qorvane::dsp
