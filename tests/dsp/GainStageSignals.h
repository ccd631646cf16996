#pragma once

// Controls and signals for running the clamp and the safety limiter over chunks against their
// frame-by-frame references.
#include "dsp/RampOrHeld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace kavro::test
{
constexpr int length = 1500;

inline std::uint32_t bits (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

// A control: `from` over the first quarter, a straight line to `to` over the middle half, then `to`.
struct Curve
{
    float from, to;

    std::vector<float> render (float scale = 1.0f) const
    {
        std::vector<float> v (length);
        for (int i = 0; i < length; ++i)
        {
            const auto t = std::clamp ((float) (i - length / 4) / (float) (length / 2), 0.0f, 1.0f);
            v[(size_t) i] = (from + (to - from) * t) * scale;
        }
        return v;
    }
};

// A control over a chunk as the engine hands it over: held where it stands still, else the ramp.
inline Qorvane::dsp::RampOrHeld held (const std::vector<float>& v, int start, int n)
{
    const auto* first = v.data() + start;
    return std::all_of (first, first + n, [first] (float x) { return x == *first; }) ? Qorvane::dsp::RampOrHeld (*first)
                                                                                    : Qorvane::dsp::RampOrHeld (first);
}

// Loud noise (with zeros of both signs), a loud sine, or samples on both sides of the level at
// which a stage rests: at it, one float step under and over it, and quieter.
enum class Signal { noise, sine, edge };

inline std::vector<float> testSignal (Signal kind, int channel, const std::vector<float>& restingLevel = {})
{
    std::vector<float> x (length);
    std::mt19937 random ((unsigned) channel + 7);
    std::uniform_real_distribution<float> uniform (-1.5f, 1.5f);
    for (int i = 0; i < length; ++i)
    {
        auto& v = x[(size_t) i];
        if (kind == Signal::sine)
            v = (1.3f - 0.6f * (float) channel) * (float) std::sin (0.06 * i + channel);
        else if (kind == Signal::noise)
            v = i % 23 == 0 ? 0.0f : (i % 29 == 0 ? -0.0f : uniform (random));
        else
        {
            const auto level = restingLevel[(size_t) i];
            const float edge[] { level, std::nextafter (level, 0.0f), -level, 0.0f, -0.0f, 0.5f * level, -std::nextafter (level, 0.0f) };
            v = i % 211 == 210 ? std::nextafter (level, 2.0f) : edge[(size_t) (i + channel) % std::size (edge)];
        }
    }
    return x;
}
} // namespace kavro::test
