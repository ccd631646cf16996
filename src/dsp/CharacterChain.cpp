#include "CharacterChain.h"

namespace Qorvane::dsp
{
namespace
{
// Linear ramps are monotonic within a chunk: when both ends are at or below the silent mix,
// every sample is.
bool audibleInChunk (const float* mix, int numSamples) noexcept
{
    return std::max (mix[0], mix[numSamples - 1]) > stageSilentMix;
}
} // namespace

void CharacterChain::prepare (double sampleRate, int, int)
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

bool CharacterChain::runsInChunk (Stage stage) const noexcept
{
    switch (stage)
    {
        case Stage::warm: return warmRuns;
        case Stage::clara: return claraRuns;
        case Stage::trafo: return trafoActive;
        case Stage::tube: return tubeRuns;
        case Stage::grit: return gritRuns;
        case Stage::fx: return fxRuns;
    }
    return false;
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

    modeMoving = ModeBlend::isMoving (r.modeSmoother.isSmoothing(), modeMix, numSamples);
    warmRuns = audibleInChunk (warmMix, numSamples);
    claraRuns = audibleInChunk (claraMix, numSamples);
    trafoActive = trafo.beginChunk (trafoMix, numSamples, r.trafoSmoother.isSmoothing());
    tubeRuns = audibleInChunk (tubeMix, numSamples);
    gritRuns = audibleInChunk (gritMix, numSamples);
    fxRuns = audibleInChunk (fxMix, numSamples);

    tube.updateWindows();
    grit.beginChunk (modeMix, numSamples);
    gritCeiling = { r.ceilShapeGains(), GritStage::ceilingDb (r.ceilShapeGainHeld) };
}
} // namespace Qorvane::dsp
