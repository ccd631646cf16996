#pragma once

#include <juce_dsp/juce_dsp.h>

namespace Qorvane::dsp
{
// juce::dsp::Oscillator<float> with a 128-point sine table, step for step: the same frequency
// smoothing (50 ms), phase and table interpolation, but reading the table directly instead of
// through a std::function, so that a sample costs no call.
class SineLfo
{
public:
    void prepare (double newSampleRate)
    {
        sampleRate = static_cast<float> (newSampleRate);
        reset();
        table.initialise ([] (float x) { return std::sin (x); },
                          -juce::MathConstants<float>::pi, juce::MathConstants<float>::pi, 128);
    }

    void reset() noexcept
    {
        phase.reset();
        if (sampleRate > 0)
            frequency.reset (sampleRate, 0.05);
    }

    // Glides over 50 ms, or jumps with `force`.
    void setFrequency (float newFrequency, bool force = false) noexcept
    {
        if (force)
            frequency.setCurrentAndTargetValue (newFrequency);
        else
            frequency.setTargetValue (newFrequency);
    }

    float processSample() noexcept
    {
        const auto increment = juce::MathConstants<float>::twoPi * frequency.getNextValue() / sampleRate;
        return 0.0f + table (phase.advance (increment) - juce::MathConstants<float>::pi);
    }

private:
    juce::dsp::LookupTableTransform<float> table;
    juce::SmoothedValue<float> frequency { 440.0f };
    float sampleRate = 48000.0f;
    juce::dsp::Phase<float> phase;
};
} // namespace Qorvane::dsp
