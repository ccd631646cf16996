#pragma once

#include "FloatLanes.h"

#include <cstddef>

namespace Qorvane::dsp
{
// grit's level detector: one envelope for both channels, mostly the louder channel with a
// little of the mid signal, followed with separate attack and release coefficients.
class GritDetector
{
public:
    // The level of one frame; T is a float or, four frames at a time, a Float4.
    template <size_t numChannels, typename T>
    static T level (T left, T right) noexcept
    {
        using Lanes::constant;
        if constexpr (numChannels == 1)
            return Lanes::max (Lanes::abs (left), constant<T> (1e-12f));
        else
            return Lanes::max (constant<T> (0.85f) * Lanes::max (Lanes::abs (left), Lanes::abs (right))
                                   + constant<T> (0.15f) * Lanes::abs ((left + right) / constant<T> (2.0f)),
                               constant<T> (1e-12f));
    }

    // Moves the envelope toward the level; returns the new envelope.
    float follow (float level, float attackCoef, float releaseCoef) noexcept
    {
        const auto c = gritEnv < level ? attackCoef : releaseCoef;
        gritEnv = c * gritEnv + (1.0f - c) * level;
        return gritEnv;
    }

    void reset() noexcept { gritEnv = 0.0f; }

private:
    float gritEnv = 0.0f;
};
} // namespace Qorvane::dsp
