#pragma once

#include <cmath>
#include <functional>

namespace Qorvane::dsp
{
// Remembers the value computed for the last key and computes it again only for another key
// (compared exactly, so a NaN key always computes). The first use always computes.
template <typename Key, typename Value = float>
class ValueCache
{
public:
    template <typename Compute>
    const Value& get (const Key& newKey, Compute&& compute)
    {
        if (! (filled && std::equal_to<Key>() (newKey, key)))
        {
            key = newKey;
            value = compute (newKey);
            filled = true;
        }
        return value;
    }

private:
    Key key {};
    Value value {};
    bool filled = false;
};

// Decibels to linear gain; -100 dB and below is silence.
inline float decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, 0.05f * decibels) : 0.0f;
}
} // namespace Qorvane::dsp
