#pragma once

#include "FilterDesign.h"
#include "FloatLanes.h"

#include <juce_dsp/juce_dsp.h>

namespace Qorvane::dsp
{
// One juce::dsp::IIR::Filter<float> design for a left and a right channel, stepped together in
// one vector. The state sits as [z1 left, z1 right, z2 left, z2 right], so that the two state
// updates of transposed direct form II, z1 = b1 x - a1 y + z2 and z2 = b2 x - a2 y, share one
// vector step; lane by lane the arithmetic is that of IIR::Filter<float>::processSample.
class StereoSection
{
public:
    // Designed in float and divided by a0 as IIR::Coefficients does; the state is cleared.
    void setDesign (const FilterDesign::Sections<float>& d)
    {
        const juce::dsp::IIR::Coefficients<float> coefficients (d.b0, d.b1, d.b2, d.a0, d.a1, d.a2);
        const auto* c = coefficients.getRawCoefficients();
        b0 = Lanes::splat (c[0]);
        b12 = Float4 { c[1], c[1], c[2], c[2] };
        a12 = Float4 { c[3], c[3], c[4], c[4] };
        clear();
    }

    void clear() noexcept { z = Float4 {}; }

    // x holds [left, right, left, right]; the outputs come back in lanes 0 and 1.
    Float4 process (Float4 x) noexcept
    {
        const auto y = Lanes::lowHalves (b0 * x + z);
        // z2 moves down into the z1 lanes; adding -0 leaves the new z2 exactly as computed.
        z = (b12 * x - a12 * y) + __builtin_shufflevector (z, Lanes::splat (-0.0f), 2, 3, 4, 5);
        return y;
    }

private:
    Float4 b0 {}, b12 {}, a12 {}, z {};
};
} // namespace Qorvane::dsp
