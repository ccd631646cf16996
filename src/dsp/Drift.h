#pragma once

#include <juce_core/juce_core.h>

namespace Qorvane::dsp
{
// A slow random wander of the trafo oscillators' rates: a new target within +-0.4 % every
// 0.25 to 0.6 s, approached by one one-pole step per block.
class Drift
{
public:
    Drift() { driftRandom.setSeedRandomly(); }

    void prepare (double sampleRate) noexcept;

    // One block of numSamples; returns the new drift.
    float advance (int numSamples) noexcept;

private:
    int drawInterval() noexcept;

    juce::Random driftRandom;
    double rate = 44100.0;
    float drift = 0.0f, driftTarget = 0.0f, driftCoef = 0.0f;
    int driftSamplesLeft = 0;
};
} // namespace Qorvane::dsp
