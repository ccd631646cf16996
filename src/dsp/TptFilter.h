#pragma once

#include <juce_core/juce_core.h>

namespace Qorvane::dsp
{
// One channel of juce::dsp::StateVariableTPTFilter<float>, with the same coefficient formula and
// the same arithmetic step by step, kept inline so that the per-sample loop makes no call.
// Each step returns both the high-pass and the low-pass output; a filter object serves one type.
class TptFilter
{
public:
    struct Outputs
    {
        float highPass, lowPass;
    };

    void prepare (double newSampleRate, float resonance) noexcept
    {
        sampleRate = newSampleRate;
        r2 = static_cast<float> (1.0 / resonance);
        reset();
        update();
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    void setCutoffFrequency (float frequency) noexcept
    {
        cutoffFrequency = frequency;
        update();
    }

    float getCutoffFrequency() const noexcept { return cutoffFrequency; }

    Outputs processSample (float x) noexcept
    {
        const auto yHP = h * (x - s1 * gPlusR2 - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return { yHP, yLP };
    }

private:
    friend class InputFilterSection;  // steps four filters side by side

    void update() noexcept
    {
        g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate));
        h = static_cast<float> (1.0 / (1.0 + r2 * g + g * g));
        gPlusR2 = g + r2;
    }

    double sampleRate = 44100.0;
    float cutoffFrequency = 1000.0f;
    float g = 0.0f, h = 0.0f, r2 = 1.0f, gPlusR2 = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
};
} // namespace Qorvane::dsp
