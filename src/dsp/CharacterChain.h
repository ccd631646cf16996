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
// The six character stages in their fixed places in the chain: warm, clara, trafo, tube and grit
// after the input filters, fx after the clamp. The block and chunk steps run before the samples;
// each stage then works in place, a slice at a time, reading its ramps (mix, modeMix, the shaping
// ceiling) from the ParameterRamps handed to startChunk. A stage whose mix stays at or below the
// silent mix for the whole chunk is not called at all.
class CharacterChain
{
public:
    // Filters, oscillators and drift for a new sample rate; grit at rest.
    void prepare (double sampleRate);
    // Clears filter memory and oscillator phase; grit back to rest.
    void reset() noexcept;

    // Block set-up, before the chunk loop: the switch-on resets (inputPeak is the block's largest
    // input magnitude) and then the oscillators' drift.
    void resetIdleStages (const EngineParameters&, const ParameterRamps&, float inputPeak) noexcept;
    void updateDrift (int numSamples) noexcept;

    // Chunk set-up, after the chunk's ramps are rendered.
    void startChunk (const ParameterRamps&, int numSamples) noexcept;

    // The stages before the clamp, and the one after it, on the slice of the chunk that begins at
    // sample `start`.
    template <int numChannels>
    void processBeforeClamp (float* const* slice, int start, int n) noexcept
    {
        if (warmRuns)
            warm.process<numChannels> (slice, n, stageRamps (warmMix, start));
        if (claraRuns)
            clara.process<numChannels> (slice, n, stageRamps (claraMix, start));
        if (trafoRuns)
            trafo.process<numChannels> (slice, n, stageRamps (trafoMix, start));
        if (tubeRuns)
            tube.process<numChannels> (slice, n, stageRamps (tubeMix, start));
        if (gritRuns)
            grit.process<numChannels> (slice, n, stageRamps (gritMix, start), gritCeiling.from (start));
    }

    template <int numChannels>
    void processAfterClamp (float* const* slice, int start, int n) noexcept
    {
        if (fxRuns)
            fx.process<numChannels> (slice, n, stageRamps (fxMix, start));
    }

    // grit's envelope and gain back to rest: the silence rule and the bypassed path.
    void resetGritDynamics() noexcept { grit.reset(); }

    // grit's lowest gain of the block, for the gain-reduction meter; one gain serves both channels.
    void startBlock() noexcept { grit.resetLowestGain(); }
    float gritLowestGain() const noexcept { return grit.getLowestGain(); }

private:
    StageRamps stageRamps (const float* mix, int start) const noexcept { return StageRamps { mix, modeMix, modeMoving }.from (start); }

    WarmStage warm;
    ClaraStage clara;
    TrafoStage trafo;
    TubeStage tube;
    GritStage grit;
    FxStage fx;
    Drift drift;
    StageResetRule resetRule;

    // Values of the current chunk.
    const float *warmMix = nullptr, *claraMix = nullptr, *trafoMix = nullptr, *tubeMix = nullptr,
                *gritMix = nullptr, *fxMix = nullptr, *modeMix = nullptr;
    bool modeMoving = false;
    bool warmRuns = false, claraRuns = false, trafoRuns = false, tubeRuns = false, gritRuns = false, fxRuns = false;
    GritStage::Ceiling gritCeiling;
};
} // namespace Qorvane::dsp
