#include "InputFilterSection.h"

namespace Qorvane::dsp
{
void InputFilterSection::prepare (double sampleRate, float highPassHz, float lowPassHz)
{
    sampleRateF = (float) std::max (sampleRate, 1.0);
    filterUpdateCounter = 0;

    // Both channels are prepared whatever the layout, so a stereo block after a mono preparation
    // never reaches a filter without state.
    for (auto* lanes : { &highPasses, &lowPasses })
        lanes->prepare (sampleRate, juce::MathConstants<float>::sqrt2 * 0.5f);
    for (size_t c = 0; c < 2; ++c)
    {
        setCutoff (highPasses, c, highPassHz);
        setCutoff (lowPasses, c, lowPassHz);
    }
}

void InputFilterSection::startChunk (const Ramps& chunkRamps, int numSamples, int numChannels,
                                     bool isEnabled, bool isMoving) noexcept
{
    ramps = chunkRamps;
    chunkLength = numSamples;
    activeChannels = numChannels;
    enabled = isEnabled;
    moving = isMoving;

    if (enabled && ! moving)
    {
        setCutoffs (highPasses, lowPasses, ramps.hpfFreq[0], ramps.lpfFreq[0]);
        filterUpdateCounter = 0;
    }
}
} // namespace Qorvane::dsp
