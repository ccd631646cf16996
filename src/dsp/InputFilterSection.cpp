#include "InputFilterSection.h"

#include "CutoffRule.h"

#include <juce_dsp/juce_dsp.h>

namespace Qorvane::dsp
{
void InputFilterSection::prepare (double sampleRate, int, float highPassHz, float lowPassHz)
{
    sampleRateF = (float) std::max (sampleRate, 1.0);
    filterUpdateCounter = 0;

    // Both channels are prepared whatever the layout, so a stereo block after a mono preparation
    // never reaches a filter without state.
    for (int c = 0; c < 2; ++c)
    {
        for (auto* filter : { &inputHighPass[c], &inputLowPass[c] })
            filter->prepare (sampleRate, juce::MathConstants<float>::sqrt2 * 0.5f);
        setCutoff (inputHighPass[c], highPassHz);
        setCutoff (inputLowPass[c], lowPassHz);
    }
}

void InputFilterSection::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        inputHighPass[c].reset();
        inputLowPass[c].reset();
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
        setCutoffs (ramps.hpfFreq[0], ramps.lpfFreq[0]);
        filterUpdateCounter = 0;
    }
}


void InputFilterSection::setCutoffs (float highPassHz, float lowPassHz) noexcept
{
    for (int c = 0; c < activeChannels; ++c)
    {
        setCutoff (inputHighPass[c], highPassHz);
        setCutoff (inputLowPass[c], lowPassHz);
    }
}

// The tangent behind a cut-off is computed only when the cut-off really changes.
void InputFilterSection::setCutoff (TptFilter& filter, float frequency) noexcept
{
    const auto limited = limitCutoff (frequency, sampleRateF);
    if (! std::equal_to<float>() (limited, filter.getCutoffFrequency()))
        filter.setCutoffFrequency (limited);
}
} // namespace Qorvane::dsp
