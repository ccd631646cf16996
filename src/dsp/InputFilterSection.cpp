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

namespace
{
using Lanes = juce::dsp::SIMDRegister<float>;

Lanes lanes (float a, float b, float c, float d) noexcept
{
    alignas (16) const float values[] { a, b, c, d };
    return Lanes::fromRawArray (values);
}

// Lanes 0 and 1 from one register, 2 and 3 from the other.
void keepLanes (Lanes& target, const Lanes& low, const Lanes& high) noexcept
{
    target = lanes (low.get (0), low.get (1), high.get (2), high.get (3));
}
} // namespace

void InputFilterSection::processSettledStereo (float* left, float* right, int numSamples) noexcept
{
    // Lanes: left high-pass, right high-pass, left low-pass, right low-pass.
    TptFilter* filters[] { &inputHighPass[0], &inputHighPass[1], &inputLowPass[0], &inputLowPass[1] };
    const auto gather = [&filters] (float TptFilter::*member)
    {
        return lanes (filters[0]->*member, filters[1]->*member, filters[2]->*member, filters[3]->*member);
    };
    const auto g = gather (&TptFilter::g), h = gather (&TptFilter::h), k = gather (&TptFilter::gPlusR2);
    auto s1 = gather (&TptFilter::s1), s2 = gather (&TptFilter::s2);

    Lanes yHP, yLP;
    const auto step = [&] (const Lanes& x)
    {
        yHP = h * (x - s1 * k - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
    };

    // The high-passes' first step leaves the low-passes untouched; they take the first filtered
    // sample on the next step.
    auto yL = left[0] * ramps.inGain[0], yR = right[0] * ramps.inGain[0];
    {
        const auto before1 = s1, before2 = s2;
        step (lanes (yL, yR, 0.0f, 0.0f));
        keepLanes (s1, s1, before1);
        keepLanes (s2, s2, before2);
        yL = yL + (yHP.get (0) - yL) * ramps.hpfOn[0];
        yR = yR + (yHP.get (1) - yR) * ramps.hpfOn[0];
    }

    for (int i = 1; i < numSamples; ++i)
    {
        const auto xL = left[i] * ramps.inGain[i], xR = right[i] * ramps.inGain[i];
        step (lanes (xL, xR, yL, yR));
        left[i - 1] = yL + (yLP.get (2) - yL) * ramps.lpfOn[i - 1];
        right[i - 1] = yR + (yLP.get (3) - yR) * ramps.lpfOn[i - 1];
        yL = xL + (yHP.get (0) - xL) * ramps.hpfOn[i];
        yR = xR + (yHP.get (1) - xR) * ramps.hpfOn[i];
    }

    // The low-passes' last step leaves the high-passes untouched.
    {
        const auto before1 = s1, before2 = s2;
        step (lanes (0.0f, 0.0f, yL, yR));
        keepLanes (s1, before1, s1);
        keepLanes (s2, before2, s2);
        const auto last = numSamples - 1;
        left[last] = yL + (yLP.get (2) - yL) * ramps.lpfOn[last];
        right[last] = yR + (yLP.get (3) - yR) * ramps.lpfOn[last];
    }

    for (size_t lane = 0; lane < 4; ++lane)
    {
        filters[lane]->s1 = s1.get (lane);
        filters[lane]->s2 = s2.get (lane);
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
