#pragma once

#include <cmath>
#include <functional>
#include <limits>

namespace Qorvane::dsp
{
// Remembers one computed value and the key it came from; the value is computed again only when
// the key changes. The first use always computes.
struct ValueCache
{
    float key = std::numeric_limits<float>::quiet_NaN();
    float value = 0.0f;

    template <typename Compute>
    float get (float newKey, Compute&& compute)
    {
        if (! std::equal_to<float>() (newKey, key))
        {
            key = newKey;
            value = compute (newKey);
        }
        return value;
    }
};

// Decibels to linear gain; -100 dB and below is silence.
inline float decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, 0.05f * decibels) : 0.0f;
}
} // namespace Qorvane::dsp
