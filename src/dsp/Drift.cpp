/*
 * Moves drift toward a random target, one step per advance call.
 */
#include "Drift.h"

namespace Qorvane::dsp
{
void Drift::prepare (double sampleRate) noexcept
{
    rate = sampleRate;
    driftRandom.setSeedRandomly();
    driftCoef = std::pow (2.0f, -1.0f / (3.0f * static_cast<float> (sampleRate)));
    drift = driftTarget = 0.0f;
    driftSamplesLeft = drawInterval();
}

float Drift::advance (int numSamples) noexcept
{
    driftSamplesLeft -= numSamples;
    if (driftSamplesLeft <= 0)
    {
        // A draw of 0.75 gives a target of 0.002.
        driftTarget = (2.0f * driftRandom.nextFloat() - 1.0f) * 0.004f;
        // The count starts afresh, dropping any overshoot, so a block longer than the interval
        // still draws just one target.
        driftSamplesLeft = drawInterval();
    }

    drift = driftCoef * drift + (1.0f - driftCoef) * driftTarget;
    return drift;
}

int Drift::drawInterval() noexcept
{
    return juce::roundToInt ((0.25 + 0.35 * driftRandom.nextFloat()) * rate);
}
} // namespace Qorvane::dsp
