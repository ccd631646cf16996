#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Qorvane::dsp
{
// grit's level detector: one envelope for both channels, mostly the louder channel with a
// little of the mid signal, followed with separate attack and release coefficients.
class GritDetector
{
public:
    template <size_t numChannels>
    static float level (const float* samples) noexcept
    {
        if constexpr (numChannels == 1)
            return std::max (std::abs (samples[0]), 1e-12f);
        else
            return std::max (0.85f * std::max (std::abs (samples[0]), std::abs (samples[1]))
                                 + 0.15f * std::abs ((samples[0] + samples[1]) / 2.0f),
                             1e-12f);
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
