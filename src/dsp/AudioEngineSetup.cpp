// The block set-up: every setting read once per block becomes a smoother target, and the link
// mode hands its gains over.
#include "AudioEngine.h"

namespace Qorvane::dsp
{
namespace
{
float onOff (bool on) noexcept { return on ? 1.0f : 0.0f; }
} // namespace

// The smoothers that follow one setting each. `assign` jumps (preparation) or sets a target (block).
template <typename Assign>
void AudioEngine::assignSettings (const EngineParameters& p, const InputCutoffs& cutoffs, bool filtersOn, Assign&& assign) noexcept
{
    assign (ramps.inGainSmoother, inGainCache.get (p.inGainDb, decibelsToGain));
    assign (ramps.outGainSmoother, outGainCache.get (p.outGainDb, decibelsToGain));
    assign (ramps.hpfOnSmoother, onOff (filtersOn && cutoffs.highPassOn));
    assign (ramps.lpfOnSmoother, onOff (filtersOn && cutoffs.lowPassOn));
    assign (ramps.ceilGainSmoother, ceilGainCache.get (p.clampCeilDb, decibelsToGain));
    assign (ramps.ceilDbSmoother, p.clampCeilDb);
    assign (ramps.warmSmoother, onOff (p.warm));
    assign (ramps.claraSmoother, onOff (p.clara));
    assign (ramps.trafoSmoother, onOff (p.trafo));
    assign (ramps.tubeSmoother, onOff (p.tube));
    assign (ramps.gritSmoother, onOff (p.grit));
    assign (ramps.fxSmoother, onOff (p.fx));
    assign (ramps.modeSmoother, onOff (p.mode != 0));
    assign (ramps.limiterOnSmoother, onOff (p.safeLimiterMode != 0));
    assign (ramps.dualMonoSmoother, onOff (p.clampLinkMode != 0));
    assign (ramps.limiterCoefSmoother, limiterCoefficient (p.safeLimiterMode));
}

// Every smoother starts on its setting, without a ramp; the filter weights ignore svTptOff here.
void AudioEngine::setCurrentValues (const EngineParameters& p) noexcept
{
    const auto cutoffs = inputCutoffs (p.inputHpf, p.inputLpf, sampleRateF);
    const auto jump = [] (auto& smoother, float value) { smoother.setCurrentAndTargetValue (value); };

    assignSettings (p, cutoffs, true, jump);
    jump (ramps.hpfFreqSmoother, cutoffs.highPassHz);
    jump (ramps.lpfFreqSmoother, cutoffs.lowPassHz);
    jump (ramps.releaseCoefSmoother, releaseCoefficient (p.releaseMs));
    jump (ramps.bypassMixSmoother, onOff (! p.bypassOn));
    jump (ramps.stateFadeSmoother, 1.0f);
}

// A filter that is switched off keeps its frequency target, so it fades out at its last cut-off.
void AudioEngine::setTargets (const EngineParameters& p) noexcept
{
    const auto cutoffs = inputCutoffs (p.inputHpf, p.inputLpf, sampleRateF);
    assignSettings (p, cutoffs, filtersEnabled, [] (auto& smoother, float value) { smoother.setTargetValue (value); });

    if (cutoffs.highPassOn)
        ramps.hpfFreqSmoother.setTargetValue (cutoffs.highPassHz);
    if (cutoffs.lowPassOn)
        ramps.lpfFreqSmoother.setTargetValue (cutoffs.lowPassHz);
}

// Returns whether the bypass mix moves in this block. A block too long for the dry buffer
// cannot be crossfaded: the mix jumps instead.
bool AudioEngine::setUpBypass (bool bypassOn, int numSamples) noexcept
{
    auto& mix = ramps.bypassMixSmoother;
    mix.setTargetValue (onOff (! bypassOn));

    const auto moving = mix.isSmoothing() || mix.getCurrentValue() < 0.9999f || mix.getTargetValue() < 0.9999f;
    if (moving && (numSamples > preparedBlockSize || numSamples > dryBuffer.getNumSamples()))
    {
        mix.setCurrentAndTargetValue (mix.getTargetValue());
        return false;
    }
    return moving;
}

// The gain in use carries over between linked and dual mono. A mono stream always uses the
// linked clamp gain and the left limiter gain, so nothing is handed over there.
void AudioEngine::changeLinkMode (int linkMode, int numChannels) noexcept
{
    if (linkMode == lastLinkMode)
        return;

    if (numChannels == 2)
    {
        clamp.handOverLinkMode (linkMode != 0);
        limiter.handOverLinkMode (linkMode != 0);
    }
    lastLinkMode = linkMode;
}

// Worked out again only when the mode or the sample rate changes.
float AudioEngine::limiterCoefficient (int limiterMode) noexcept
{
    return limiterCoefCache.get ({ limiterMode, sampleRateF }, [] (const std::pair<int, float>& key)
    {
        const auto [mode, rate] = key;
        return std::exp (-1.0f / ((mode == 2 ? 0.01f : 0.15f) * rate));
    });
}

float AudioEngine::releaseCoefficient (float releaseMs) noexcept
{
    // NaN fails the comparison and takes the shortest release: the coefficient never turns NaN.
    const auto ms = releaseMs > 1.0f ? releaseMs : 1.0f;
    const auto key = -1.0f / (ms * 0.001f * sampleRateF);
    return releaseCoefCache.get (key, [] (float k) { return std::exp (k); });
}

InputFilterSection::Ramps AudioEngine::inputFilterRamps() const noexcept
{
    return { ramps[Ramp::inGain], ramps[Ramp::hpfFreq], ramps[Ramp::lpfFreq], ramps[Ramp::hpfOn], ramps[Ramp::lpfOn] };
}
} // namespace Qorvane::dsp
