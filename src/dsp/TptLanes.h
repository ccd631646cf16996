#pragma once

#include "FloatLanes.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace Qorvane::dsp
{
// Four channels of juce::dsp::StateVariableTPTFilter<float>, one a lane, each with its own
// cut-off: lane by lane the same coefficient formula and the same arithmetic step by step.
// Each step gives every lane's high-pass and low-pass output.
class TptLanes
{
public:
    struct Outputs
    {
        Float4 highPass, lowPass;
    };

    void prepare (double newSampleRate, float resonance) noexcept
    {
        sampleRate = newSampleRate;
        r2 = static_cast<float> (1.0 / resonance);
        reset();
        for (size_t lane = 0; lane < 4; ++lane)
            setCutoffFrequency (lane, 1000.0f);
    }

    void reset() noexcept { s1 = s2 = Float4 {}; }

    void setCutoffFrequency (size_t lane, float frequency) noexcept
    {
        cutoff[lane] = frequency;
        const auto lg = static_cast<float> (std::tan (juce::MathConstants<double>::pi * frequency / sampleRate));
        g[lane] = lg;
        h[lane] = static_cast<float> (1.0 / (1.0 + r2 * lg + lg * lg));
        gPlusR2[lane] = lg + r2;
    }

    float getCutoffFrequency (size_t lane) const noexcept { return cutoff[lane]; }

    Outputs process (Float4 x) noexcept
    {
        const auto yHP = h * (x - s1 * gPlusR2 - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return { yHP, yLP };
    }

    // A step of the lanes set in `stepping`; the other lanes hold still.
    Outputs process (Float4 x, Mask4 stepping) noexcept
    {
        const auto before1 = s1, before2 = s2;
        const auto out = process (x);
        s1 = Lanes::select (stepping, s1, before1);
        s2 = Lanes::select (stepping, s2, before2);
        return out;
    }

private:
    double sampleRate = 44100.0;
    float r2 = 1.0f;
    Float4 cutoff {}, g {}, h {}, gPlusR2 {};
    Float4 s1 {}, s2 {};
};
} // namespace Qorvane::dsp
