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
// tube and grit after the input filters, fx after the clamp. Each stage works in place on a whole
// chunk; the block and chunk steps run before the samples. The stages read their ramps (mix,
// modeMix, the shaping ceiling) from the ParameterRamps handed to startChunk, which stay valid
// for the whole chunk. A stage whose mix stays at or below 0.0001 for the whole chunk is not
// called at all.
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

    // A stage over the whole chunk, in place (channels[numChannels - 1] is the last channel).
    template <Stage stage, size_t numChannels>
    void process (float* const* channels, int numSamples) noexcept
    {
        if constexpr (stage == Stage::warm)
            warm.process<numChannels> (channels, numSamples, control (warmMix));
        else if constexpr (stage == Stage::clara)
            clara.process<numChannels> (channels, numSamples, control (claraMix));
        else if constexpr (stage == Stage::trafo)
            trafo.process<numChannels> (channels, numSamples, control (trafoMix));
        else if constexpr (stage == Stage::tube)
            tube.process<numChannels> (channels, numSamples, control (tubeMix));
        else if constexpr (stage == Stage::grit)
            grit.process<numChannels> (channels, numSamples, control (gritMix), gritCeiling);
        else
            fx.process<numChannels> (channels, numSamples, control (fxMix));
    }

private:
    WarmStage warm;
    ClaraStage clara;
    TrafoStage trafo;
    TubeStage tube;
    GritStage grit;
    FxStage fx;
    Drift drift;
    ChunkControl control (const float* mix) const noexcept { return { mix, modeMix, modeMoving }; }

    StageResetRule resetRule;

    // Values of the current chunk.
    const float *warmMix = nullptr, *claraMix = nullptr, *trafoMix = nullptr, *tubeMix = nullptr,
                *gritMix = nullptr, *fxMix = nullptr, *modeMix = nullptr;
    bool modeMoving = false, trafoActive = false;
    bool warmRuns = false, claraRuns = false, tubeRuns = false, gritRuns = false, fxRuns = false;
    GritStage::Ceiling gritCeiling;
};
} // namespace Qorvane::dsp
