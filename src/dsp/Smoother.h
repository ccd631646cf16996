#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorvane::dsp
{
// Equal within one float epsilon of the larger magnitude, or within the smallest normal float.
inline bool approximatelyEqual (float a, float b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return std::equal_to<float>() (a, b);

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// A SmoothedValue that ignores a target approximately equal to the one it already heads for, so
// that a parameter re-sent with rounding noise never restarts a ramp.
template <typename SmoothingType = juce::ValueSmoothingTypes::Linear>
class Smoother : public juce::SmoothedValue<float, SmoothingType>
{
public:
    using Base = juce::SmoothedValue<float, SmoothingType>;
    using Base::Base;

    void setTargetValue (float newValue) noexcept
    {
        if (! approximatelyEqual (newValue, this->getTargetValue()))
            Base::setTargetValue (newValue);
    }
};

using LinearSmoother = Smoother<>;
using MultiplicativeSmoother = Smoother<juce::ValueSmoothingTypes::Multiplicative>;
} // namespace Qorvane::dsp
