#include "TrafoStage.h"

namespace Qorvane::dsp
{
void TrafoStage::prepare (double sampleRate)
{
    const auto fs = static_cast<float> (std::max (sampleRate, 1.0));
    FilterDesign::assign (trafoShelf75, FilterDesign::lowShelf (75.0f, fs, 1.0901845f, 1.044119f));

    // Later rates glide over the oscillators' 50 ms; the first is set outright, or the
    // oscillators would sweep down from JUCE's initial 440 Hz through the audio band.
    for (auto [oscillator, rate] : { std::pair (&lfoA, 0.25f), std::pair (&lfoB, 0.15f) })
    {
        oscillator->prepare (sampleRate);
        oscillator->setFrequency (rate, true);
    }

    tailLength = std::max (1, juce::roundToInt (0.023 * sampleRate));
}

void TrafoStage::reset() noexcept
{
    lfoA.reset();
    lfoB.reset();
    trafoShelf75.clear();
}

void TrafoStage::setDrift (float drift) noexcept
{
    lfoA.setFrequency (0.25f * (1.0f + drift));
    lfoB.setFrequency (0.15f * (1.0f + drift));
}

bool TrafoStage::beginChunk (const float* trafoMix, int numSamples, bool smootherCounting) noexcept
{
    if (audibleInChunk (trafoMix, numSamples) || smootherCounting)
    {
        trafoTailSamples = tailLength;
        return true;
    }

    if (trafoTailSamples <= 0)
        return false;

    const auto rest = trafoTailSamples - numSamples;
    trafoTailSamples = std::max (rest, 0);
    return rest > 0;
}
} // namespace Qorvane::dsp
