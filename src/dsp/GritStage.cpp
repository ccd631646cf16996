/*
 * Readies the grit compressor: beginChunk turns the stored rate and the mode into the coefficients
 * process smooths with, so it runs first.
 */
#include "GritStage.h"

namespace Qorvane::dsp
{
void GritStage::prepare (double sampleRate) noexcept
{
    sampleRateF = static_cast<float> (std::max (sampleRate, 1.0));
    reset();
}

void GritStage::reset() noexcept
{
    gritEnv = 0.0f;
    gritGain = 1.0f;
}

void GritStage::beginChunk (const float* modeMix, int numSamples) noexcept
{
    const auto mAvg = numSamples >= 2 ? (modeMix[0] + modeMix[numSamples - 1]) / 2.0f : modeMix[0];
    const auto exp = [] (float key) { return std::exp (key); };
    // At mode 0.5 the attack is 3 ms, so 44100 Hz gives exp(-1 / 132.3), about 0.9925.
    attackCoef = gritAttackCache.get (-1.0f / ((2.0f + 2.0f * mAvg) * 0.001f * sampleRateF), exp);
    releaseCoef = gritReleaseCache.get (-1.0f / ((120.0f + 120.0f * mAvg) * 0.001f * sampleRateF), exp);
}
} // namespace Qorvane::dsp
