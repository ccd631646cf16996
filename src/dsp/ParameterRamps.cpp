/*
 * Turns the parameter smoothers into per-sample arrays, one chunk at a time. Preparation sets the
 * ramp lengths and allocates the arrays; each render then steps the smoothers and writes their
 * values, skipping a fill when a resting value is already in place. The fill caches carry that
 * knowledge between chunks, so they are valid only while nothing else writes the arrays. A chunk
 * must not be longer than the size given at preparation, as rendering does no bounds check.
 */
#include "ParameterRamps.h"

#include "GainConstants.h"

#include <cmath>

namespace Qorvane::dsp
{
void ParameterRamps::prepare (double sampleRate, int chunkSize)
{
    // Rounds down to whole samples: 0.025 s at 44100 Hz is 1102.5, so 1102 steps.
    const auto steps = [sampleRate] (double seconds) { return (int) std::floor (seconds * sampleRate); };

    for (auto* s : { &inGainSmoother, &outGainSmoother, &ceilGainSmoother, &ceilDbSmoother, &releaseCoefSmoother,
                     &warmSmoother, &claraSmoother, &trafoSmoother, &tubeSmoother, &gritSmoother, &fxSmoother,
                     &dualMonoSmoother, &bypassMixSmoother })
        s->reset (steps (0.020));
    hpfFreqSmoother.reset (steps (0.025));
    lpfFreqSmoother.reset (steps (0.025));
    hpfOnSmoother.reset (steps (0.040));
    lpfOnSmoother.reset (steps (0.030));
    modeSmoother.reset (steps (0.030));
    limiterOnSmoother.reset (steps (0.023));
    limiterCoefSmoother.reset (steps (0.023));
    stateFadeSmoother.reset (steps (0.015));

    // The arrays are zeroed below, so a remembered fill would be false; length 0 makes the next
    // render write them.
    rampFillCache.fill ({});
    for (auto& buffer : rampBuffers)
    {
        // Swapping with an empty vector releases the old memory, which assign alone would keep.
        std::vector<float>().swap (buffer);
        buffer.assign ((size_t) std::max (chunkSize, 1), 0.0f);
    }
}

template <typename SmootherType>
void ParameterRamps::renderRamp (SmootherType& smoother, FillCache& cache, Ramp ramp, int numSamples) noexcept
{
    auto* out = write (ramp);

    if (smoother.isSmoothing())
    {
        // The moving values overwrite the constant fill, so coming to rest at the old value must
        // still refill.
        cache.length = 0;
        for (int i = 0; i < numSamples; ++i)
            out[i] = smoother.getNextValue();
        return;
    }

    const auto value = smoother.getCurrentValue();
    // After a fill of 512 samples, a chunk of 256 at the same value writes nothing, while one of
    // 1024 refills.
    if (cache.length < numSamples || ! std::equal_to<float>() (cache.value, value))
    {
        juce::FloatVectorOperations::fill (out, value, numSamples);
        cache = { value, numSamples };
    }
}

template <typename SmootherType>
void ParameterRamps::renderCoefficient (SmootherType& smoother, FillCache& cache, Ramp ramp,
                                        bool& moving, float& atStart, int numSamples) noexcept
{
    // Both are read before rendering, which advances the smoother and may end its movement within
    // this chunk.
    moving = smoother.isSmoothing();
    atStart = smoother.getCurrentValue();
    if (moving)
        renderRamp (smoother, cache, ramp, numSamples);
    else
        smoother.skip (numSamples);
}

void ParameterRamps::render (int numSamples) noexcept
{
    // Slots are handed out by call order, 21 for the 23 ramps because the two trimmed ceilings
    // have none. The order must be the same in every chunk.
    auto cache = rampFillCache.begin();
    renderRamp (inGainSmoother, *cache++, Ramp::inGain, numSamples);
    renderRamp (outGainSmoother, *cache++, Ramp::outGain, numSamples);
    renderRamp (hpfFreqSmoother, *cache++, Ramp::hpfFreq, numSamples);
    renderRamp (lpfFreqSmoother, *cache++, Ramp::lpfFreq, numSamples);
    renderRamp (hpfOnSmoother, *cache++, Ramp::hpfOn, numSamples);
    renderRamp (lpfOnSmoother, *cache++, Ramp::lpfOn, numSamples);
    // Taken before the ceiling is rendered: a ramp ending inside this chunk still needs its
    // per-sample trims.
    ceilMoving = ceilGainSmoother.isSmoothing();
    renderRamp (ceilGainSmoother, *cache++, Ramp::ceilGain, numSamples);
    renderRamp (ceilDbSmoother, *cache++, Ramp::ceilDb, numSamples);
    renderCoefficient (releaseCoefSmoother, *cache++, Ramp::releaseCoef, releaseCoefMoving, releaseCoefAtBlockStart, numSamples);
    renderRamp (warmSmoother, *cache++, Ramp::warmMix, numSamples);
    renderRamp (claraSmoother, *cache++, Ramp::claraMix, numSamples);
    renderRamp (trafoSmoother, *cache++, Ramp::trafoMix, numSamples);
    renderRamp (tubeSmoother, *cache++, Ramp::tubeMix, numSamples);
    renderRamp (gritSmoother, *cache++, Ramp::gritMix, numSamples);
    renderRamp (fxSmoother, *cache++, Ramp::fxMix, numSamples);
    renderRamp (modeSmoother, *cache++, Ramp::modeMix, numSamples);
    renderRamp (stateFadeSmoother, *cache++, Ramp::stateFade, numSamples);
    renderRamp (limiterOnSmoother, *cache++, Ramp::limiterOn, numSamples);
    renderCoefficient (limiterCoefSmoother, *cache++, Ramp::limiterCoef, limiterCoefMoving, limiterCoefAtBlockStart, numSamples);
    renderRamp (dualMonoSmoother, *cache++, Ramp::dualMono, numSamples);
    renderRamp (bypassMixSmoother, *cache++, Ramp::bypassMix, numSamples);

    if (ceilMoving)
    {
        // Reads the ceiling ramp rendered above, so it has to come after it.
        juce::FloatVectorOperations::multiply (write (Ramp::ceilShapeGain), (*this)[Ramp::ceilGain], ceilingShapingTrim, numSamples);
        juce::FloatVectorOperations::multiply (write (Ramp::ceilClampGain), (*this)[Ramp::ceilGain], ceilingClampTrim, numSamples);
    }
    else
    {
        ceilShapeGainHeld = ceilGainSmoother.getCurrentValue() * ceilingShapingTrim;
        ceilClampGainHeld = ceilGainSmoother.getCurrentValue() * ceilingClampTrim;
    }
}
} // namespace Qorvane::dsp
