#pragma once

#include "ClaraStage.h"
#include "Drift.h"
#include "EngineParameters.h"
#include "FxStage.h"
#include "GritStage.h"
#include "ParameterRamps.h"
#include "StageResetRule.h"
#include "TrafoStage.h"
#include "TubeStage.h"
#include "WarmStage.h"

namespace Qorvane::dsp
{
// The six character stages in their fixed places in the per-sample chain: warm, clara, trafo,
// tube and grit after the input filters, fx after the clamp. Each per-sample step works in place
// on one frame (numChannels samples) at index i of the chunk; the block and chunk steps run
// before the samples. The stages read their ramps (mix, modeMix, the shaping ceiling through
// ceilShapeGainAt) by sample index from the ParameterRamps handed to startChunk, which stay
// valid for the whole chunk. A stage whose mix stays at or below 0.0001 for the whole chunk is
// not called at all.
class CharacterChain
{
public:
    // Filters, oscillators, tube windows and drift for a new sample rate; grit at rest.
    void prepare (double sampleRate, int blockSize, int numChannels);
    // Clears filter memory and oscillator phase; grit back to rest.
    void reset() noexcept;

    // Block set-up, before the chunk loop: the switch-on resets (inputPeak is the block's largest
    // input magnitude) and then the oscillators' drift.
    void resetIdleStages (const EngineParameters&, const ParameterRamps&, float inputPeak) noexcept;
    void updateDrift (int numSamples) noexcept;

    // Chunk set-up, after the chunk's ramps are rendered.
    void startChunk (const ParameterRamps&, int numSamples) noexcept;

    // Whether a stage does anything in this chunk; its per-sample step is called only then.
    enum class Stage { warm, clara, trafo, tube, grit, fx };
    bool runsInChunk (Stage) const noexcept;

    // grit's envelope and gain back to rest: the silence rule and the bypassed path.
    void resetGritDynamics() noexcept { grit.reset(); }

    // grit's lowest gain of the block per channel, for the gain-reduction meter; one gain serves
    // both channels.
    void startBlock() noexcept { grit.resetLowestGain(); }
    float gritLowestGain (int /*channel*/) const noexcept { return grit.getLowestGain(); }

    // The per-sample step of warm, clara, trafo, tube or fx: the stage on its own mix ramp.
    template <Stage stage, int numChannels>
    void apply (int i, float* frame) noexcept
    {
        static_assert (stage != Stage::grit, "grit steps through applyGrit");
        if constexpr (stage == Stage::warm)
            warm.process<numChannels> (frame, control (warmMix, i));
        else if constexpr (stage == Stage::clara)
            clara.process<numChannels> (frame, control (claraMix, i));
        else if constexpr (stage == Stage::trafo)
            trafo.process<numChannels> (frame, control (trafoMix, i));
        else if constexpr (stage == Stage::tube)
            tube.process<numChannels> (frame, control (tubeMix, i));
        else
            fx.process<numChannels> (frame, control (fxMix, i));
    }

    template <int numChannels>
    void applyGrit (int i, float* frame) noexcept
    {
        const auto ceilA = ramps->ceilShapeGainAt (i);
        grit.process<numChannels> (frame, control (gritMix, i), ceilA, ceilMoving ? GritStage::ceilingDb (ceilA) : chunkCeilDb);
    }

private:
    WarmStage warm;
    ClaraStage clara;
    TrafoStage trafo;
    TubeStage tube;
    GritStage grit;
    FxStage fx;
    Drift drift;
    StageControl control (const float* mix, int i) const noexcept
    {
        const auto m = modeMix[i];
        return { mix[i], m, ModeBlend::vintageActive (m, modeMoving) };
    }

    StageResetRule resetRule;

    // Values of the current chunk.
    const ParameterRamps* ramps = nullptr;
    const float *warmMix = nullptr, *claraMix = nullptr, *trafoMix = nullptr, *tubeMix = nullptr,
                *gritMix = nullptr, *fxMix = nullptr, *modeMix = nullptr;
    bool modeMoving = false, trafoActive = false, ceilMoving = false;
    bool warmRuns = false, claraRuns = false, tubeRuns = false, gritRuns = false, fxRuns = false;
    float chunkCeilDb = 0.0f;
};
} // namespace Qorvane::dsp
