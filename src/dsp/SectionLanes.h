#pragma once

#include "FilterDesign.h"
#include "FloatLanes.h"

#include <juce_dsp/juce_dsp.h>
#include <cstddef>

namespace Qorvane::dsp
{
// Four second-order sections side by side, one a lane, stepped together in transposed direct
// form II: y = b0 x + z1; z1 = b1 x - a1 y + z2; z2 = b2 x - a2 y. Lane by lane this is the
// arithmetic of juce::dsp::IIR::Filter<float>::processSample. Lanes 0 and 1 serve the left and
// right channel of one design, lanes 2 and 3 those of a second design (or repeat the first).
template <bool flushesTiny>
class SectionLanes
{
public:
    static constexpr size_t numLanes = 4;
    using Frame = Float4;

    // Coefficients already divided by a0; the lane's state is cleared.
    void setLane (size_t lane, float nb0, float nb1, float nb2, float na1, float na2) noexcept
    {
        b0[lane] = nb0;
        b1[lane] = nb1;
        b2[lane] = nb2;
        a1[lane] = na1;
        a2[lane] = na2;
        z1[lane] = 0.0f;
        z2[lane] = 0.0f;
    }

    void clear() noexcept
    {
        z1 = Frame {};
        z2 = Frame {};
    }

    Frame process (Frame in) noexcept
    {
        auto y = b0 * in + z1;
        if constexpr (flushesTiny)
            y = Lanes::select (Lanes::abs (y) > Lanes::splat (tiny), y, Frame {});
        z1 = b1 * in - a1 * y + z2;
        z2 = b2 * in - a2 * y;
        return y;
    }

private:
    static constexpr float tiny = 0.00000001f;

    Frame b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, z1 {}, z2 {};
};

// Our own section: designed in double precision, stored as floats, and results of 1e-8 and
// below flushed to zero so that a decaying tail ends in silence.
using Biquad = SectionLanes<true>;

// The IIR sections: designed in float, divided by a0 as juce::dsp::IIR::Coefficients does.
using IirSection = SectionLanes<false>;

namespace FilterDesign
{
// Lanes 0 and 1 (left, right) take the first design, lanes 2 and 3 the second.
inline void assign (Biquad& section, const Sections<double>& first, const Sections<double>& second) noexcept
{
    for (size_t lane = 0; lane < Biquad::numLanes; ++lane)
    {
        const auto& d = lane < 2 ? first : second;
        section.setLane (lane,
                         static_cast<float> (d.b0 / d.a0), static_cast<float> (d.b1 / d.a0), static_cast<float> (d.b2 / d.a0),
                         static_cast<float> (d.a1 / d.a0), static_cast<float> (d.a2 / d.a0));
    }
}

inline void assign (IirSection& section, const Sections<float>& first, const Sections<float>& second)
{
    for (size_t lane = 0; lane < IirSection::numLanes; ++lane)
    {
        const auto& d = lane < 2 ? first : second;
        const juce::dsp::IIR::Coefficients<float> coefficients (d.b0, d.b1, d.b2, d.a0, d.a1, d.a2);
        const auto* c = coefficients.getRawCoefficients();
        section.setLane (lane, c[0], c[1], c[2], c[3], c[4]);
    }
}

// One design for both channels; lanes 2 and 3 repeat it and stay idle.
template <typename Section, typename Design>
void assign (Section& section, const Design& design)
{
    assign (section, design, design);
}
} // namespace FilterDesign
} // namespace Qorvane::dsp
