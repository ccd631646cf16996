#pragma once

#include "FilterDesign.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <cmath>
#include <cstddef>

namespace Qorvane::dsp
{
// Second-order sections for several lanes (one per channel), stepped together in transposed
// direct form II: y = b0 x + z1; z1 = b1 x - a1 y + z2; z2 = b2 x - a2 y. Lane by lane this is
// the arithmetic of juce::dsp::IIR::Filter<float>::processSample; kept side by side in plain
// arrays, the lanes compile to vector instructions.
template <size_t numLanes, bool flushesTiny>
class SectionLanes
{
public:
    using Frame = std::array<float, numLanes>;

    // Coefficients already divided by a0; the lane's state is cleared.
    void setLane (size_t lane, float nb0, float nb1, float nb2, float na1, float na2) noexcept
    {
        b0[lane] = nb0;
        b1[lane] = nb1;
        b2[lane] = nb2;
        a1[lane] = na1;
        a2[lane] = na2;
        z1[lane] = z2[lane] = 0.0f;
    }

    void clear() noexcept
    {
        z1 = {};
        z2 = {};
    }

    Frame process (const Frame& x) noexcept
    {
        Frame y;
        for (size_t k = 0; k < numLanes; ++k)
        {
            y[k] = b0[k] * x[k] + z1[k];
            if constexpr (flushesTiny)
                y[k] = std::abs (y[k]) > 0.00000001f ? y[k] : 0.0f;
            z1[k] = b1[k] * x[k] - a1[k] * y[k] + z2[k];
            z2[k] = b2[k] * x[k] - a2[k] * y[k];
        }
        return y;
    }

private:
    Frame b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, z1 {}, z2 {};
};

// Our own section: designed in double precision, stored as floats, and results of 1e-8 and
// below flushed to zero so that a decaying tail ends in silence.
template <size_t numLanes>
using Biquad = SectionLanes<numLanes, true>;

// The IIR sections: designed in float, divided by a0 as juce::dsp::IIR::Coefficients does.
template <size_t numLanes>
using IirSection = SectionLanes<numLanes, false>;

namespace FilterDesign
{
template <size_t numLanes>
void assign (Biquad<numLanes>& section, const Sections<double>& d) noexcept
{
    for (size_t lane = 0; lane < numLanes; ++lane)
        section.setLane (lane,
                         static_cast<float> (d.b0 / d.a0), static_cast<float> (d.b1 / d.a0), static_cast<float> (d.b2 / d.a0),
                         static_cast<float> (d.a1 / d.a0), static_cast<float> (d.a2 / d.a0));
}

template <size_t numLanes>
void assign (IirSection<numLanes>& section, const Sections<float>& d)
{
    const juce::dsp::IIR::Coefficients<float> coefficients (d.b0, d.b1, d.b2, d.a0, d.a1, d.a2);
    const auto* c = coefficients.getRawCoefficients();
    for (size_t lane = 0; lane < numLanes; ++lane)
        section.setLane (lane, c[0], c[1], c[2], c[3], c[4]);
}
} // namespace FilterDesign
} // namespace Qorvane::dsp
