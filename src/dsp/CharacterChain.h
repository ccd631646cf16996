#pragma once

#include "EngineParameters.h"
#include "ParameterRamps.h"

namespace Qorvane::dsp
{
// The six character stages in their fixed places in the per-sample chain: warm, clara, trafo,
// tube and grit after the input filters, fx after the clamp. Each per-sample step works in place
// on one frame (numChannels samples) at index i of the chunk; the block and chunk steps run
// before the samples. The stages read their ramps (mix, modeMix, the shaping ceiling through
// ceilShapeGainAt) by sample index from the ParameterRamps handed to startChunk, which stay
// valid for the whole chunk. A stage that has not been built yet passes its samples through.
class CharacterChain
{
public:
    // Filters, oscillators, tube windows and drift for a new sample rate; grit at rest.
    void prepare (double /*sampleRate*/, int /*blockSize*/, int /*numChannels*/) {}
    // Clears filter memory and oscillator phase; grit back to rest.
    void reset() noexcept {}

    // Block set-up, before the chunk loop: the switch-on resets (inputPeak is the block's largest
    // input magnitude) and then the oscillators' drift.
    void resetIdleStages (const EngineParameters&, const ParameterRamps&, float /*inputPeak*/) noexcept {}
    void updateDrift (int /*numSamples*/) noexcept {}

    // Chunk set-up, after the chunk's ramps are rendered.
    void startChunk (const ParameterRamps&, int /*numSamples*/) noexcept {}

    // grit's envelope and gain back to rest: the silence rule and the bypassed path.
    void resetGritDynamics() noexcept {}

    // grit's lowest gain of the block per channel, for the gain-reduction meter.
    void startBlock() noexcept {}
    float gritLowestGain (int /*channel*/) const noexcept { return 1.0f; }

    template <int numChannels> void applyWarm (int /*i*/, float* /*frame*/) noexcept {}
    template <int numChannels> void applyClara (int /*i*/, float* /*frame*/) noexcept {}
    template <int numChannels> void applyTrafo (int /*i*/, float* /*frame*/) noexcept {}
    template <int numChannels> void applyTube (int /*i*/, float* /*frame*/) noexcept {}
    template <int numChannels> void applyGrit (int /*i*/, float* /*frame*/) noexcept {}
    template <int numChannels> void applyFx (int /*i*/, float* /*frame*/) noexcept {}
};
} // namespace Qorvane::dsp
