#pragma once

// Controls and signals for running the clamp and the safety limiter over chunks against their
// frame-by-frame references.
#include "dsp/LinkedGains.h"
#include "dsp/RampOrHeld.h"

#include <gtest/gtest.h>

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
enum class SignalKind { noise, sine, edge };

inline std::vector<float> testSignal (SignalKind kind, int channel, const std::vector<float>& restingLevel = {})
{
    std::vector<float> x (length);
    std::mt19937 random ((unsigned) channel + 7);
    std::uniform_real_distribution<float> uniform (-1.5f, 1.5f);
    for (int i = 0; i < length; ++i)
    {
        auto& v = x[(size_t) i];
        if (kind == SignalKind::sine)
            v = (1.3f - 0.6f * (float) channel) * (float) std::sin (0.06 * i + channel);
        else if (kind == SignalKind::noise)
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
// What the frame-by-frame reference of a linked-or-dual-mono stage keeps: its gains and the
// lowest gain of the block per channel.
struct ReferenceGains
{
    void handOver (bool toDualMono)
    {
        if (toDualMono)
            left = right = linked;
        else
            linked = std::min (left, right);
    }

    float linked = 1.0f, left = 1.0f, right = 1.0f;
    float lowest[2] { 1.0f, 1.0f };
};

// Runs a stage over chunks of chunkLength as the chain does, a slice at a time, and its reference
// frame by frame: the meters start again every fourth chunk, and the link mode hands its gains
// over where the dualMono curve begins to move. Before each chunk startChunk (start, n); then
// stepFrame (i, path) for its frames and processSlice (slice, chunkStart, sliceStart, length, n,
// path) for its slices. After each chunk the gains, the meters and every sample must agree bit
// for bit.
template <typename Stage, typename StartChunk, typename StepFrame, typename ProcessSlice>
void expectChunksMatchReference (Stage& stage, const Qorvane::dsp::LinkedGains& gains, ReferenceGains& reference, int channels,
                                 int chunkLength, const Curve& dualMonoCurve, const std::vector<float> (&expected)[2],
                                 std::vector<float> (&actual)[2], StartChunk&& startChunk, StepFrame&& stepFrame,
                                 ProcessSlice&& processSlice)
{
    const auto dualMono = dualMonoCurve.render();
    const auto handOverAt = dualMonoCurve.from != dualMonoCurve.to ? length / 4 : -1;
    for (int start = 0, chunk = 0; start < length; start += chunkLength, ++chunk)
    {
        const auto n = std::min (chunkLength, length - start);
        if (chunk % 4 == 0)
        {
            reference.lowest[0] = reference.lowest[1] = 1.0f;
            stage.startBlock();
        }
        if (start <= handOverAt && handOverAt < start + n)
        {
            reference.handOver (dualMonoCurve.to > 0.5f);
            stage.handOverLinkMode (dualMonoCurve.to > 0.5f);
        }
        startChunk (start, n);

        const auto path = Qorvane::dsp::linkPathFor (dualMono.data() + start, n);
        for (int i = start; i < start + n; ++i)
            stepFrame (i, path);
        Qorvane::dsp::forEachSlice (n, [&] (int sliceStart, int sliceLength) {
            float* const slice[] { actual[0].data() + start + sliceStart, actual[1].data() + start + sliceStart };
            processSlice (slice, start, sliceStart, sliceLength, n, path);
        });

        ASSERT_EQ (bits (gains.linked), bits (reference.linked)) << "at " << start;
        ASSERT_EQ (bits (gains.left), bits (reference.left)) << "at " << start;
        ASSERT_EQ (bits (gains.right), bits (reference.right)) << "at " << start;
        for (int ch = 0; ch < channels; ++ch)
        {
            ASSERT_EQ (bits (stage.lowestGain (ch)), bits (reference.lowest[ch])) << "at " << start;
            for (int i = start; i < start + n; ++i)
                ASSERT_EQ (bits (actual[ch][(size_t) i]), bits (expected[ch][(size_t) i])) << "sample " << i;
        }
    }
}
} // namespace kavro::test
