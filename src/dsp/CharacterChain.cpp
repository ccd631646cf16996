/*
 * Prepares the six stages at three paces: per sample rate, per block (switch-on resets, drift) and
 * per chunk. The flags and ramp pointers that startChunk leaves behind steer processBeforeClamp
 * and processAfterClamp, so it must run before a chunk's first slice. The pointers are borrowed
 * from ParameterRamps, and the next chunk replaces them.
 */
#include "CharacterChain.h"

namespace Qorvane::dsp
{
void CharacterChain::prepare (double sampleRate)
{
    tube.prepare();
    warm.prepare (sampleRate);
    trafo.prepare (sampleRate);
    fx.prepare (sampleRate);
    clara.prepare (sampleRate);
    grit.prepare (sampleRate);
    drift.prepare (sampleRate);
    resetRule.clearPending();
}

void CharacterChain::reset() noexcept
{
    grit.reset();
    trafo.reset();
    warm.reset();
    fx.reset();
    clara.reset();
}

void CharacterChain::resetIdleStages (const EngineParameters& p, const ParameterRamps& r, float inputPeak) noexcept
{
    const auto resets = resetRule.update ({ p.warm, p.clara, p.grit, p.fx },
                                          { r.warmSmoother.getCurrentValue(), r.claraSmoother.getCurrentValue(),
                                            r.gritSmoother.getCurrentValue(), r.fxSmoother.getCurrentValue() },
                                          inputPeak);
    if (resets[StageResetRule::warm])
        warm.reset();
    if (resets[StageResetRule::clara])
        clara.reset();
    if (resets[StageResetRule::grit])
        grit.reset();
    if (resets[StageResetRule::fx])
        fx.reset();
}

void CharacterChain::updateDrift (int numSamples) noexcept
{
    trafo.setDrift (drift.advance (numSamples));
}

void CharacterChain::startChunk (const ParameterRamps& r, int numSamples) noexcept
{
    warmMix = r[Ramp::warmMix];
    claraMix = r[Ramp::claraMix];
    trafoMix = r[Ramp::trafoMix];
    tubeMix = r[Ramp::tubeMix];
    gritMix = r[Ramp::gritMix];
    fxMix = r[Ramp::fxMix];
    modeMix = r[Ramp::modeMix];

    // Either a smoother still under way or a ramp that moves counts. StageRamps then reports the
    // Vintage path active for every sample, even where the mode stands at 0.
    modeMoving = r.modeSmoother.isSmoothing() || rampMoves (modeMix, numSamples);
    // Reads the ramp's first and last values, so numSamples must be at least 1.
    warmRuns = audibleInChunk (warmMix, numSamples);
    claraRuns = audibleInChunk (claraMix, numSamples);
    trafoRuns = trafo.beginChunk (trafoMix, numSamples, r.trafoSmoother.isSmoothing());
    tubeRuns = audibleInChunk (tubeMix, numSamples);
    gritRuns = audibleInChunk (gritMix, numSamples);
    fxRuns = audibleInChunk (fxMix, numSamples);

    grit.beginChunk (modeMix, numSamples);
    gritCeiling = { r.ceilShapeGains(), GritStage::ceilingDb (r.ceilShapeGainHeld) };
}
} // namespace Qorvane::dsp
