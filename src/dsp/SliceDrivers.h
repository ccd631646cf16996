#pragma once

#include "FloatLanes.h"

#include <array>
#include <type_traits>

namespace Qorvane::dsp
{
// How the audio path steps through samples. A block is what the host hands over. A chunk is
// the part of a block that one rendering of the parameter ramps covers (at most chunkSize
// samples). A slice is the part of a chunk that a stage works on in one call: at most
// sliceLength samples, the length of the stages' scratch. A frame is one sample of every
// channel. Recursive steps (filters, envelopes, gains) go frame by frame; formulas without
// memory go four samples at a time.
constexpr int sliceLength = 128;

// One value per frame of a slice.
template <typename T>
using PerFrame = std::array<T, sliceLength>;

// step (start, n) for consecutive slices of numSamples samples.
template <typename Step>
void forEachSlice (int numSamples, Step&& step) noexcept
{
    for (int start = 0; start < numSamples; start += sliceLength)
        step (start, std::min (sliceLength, numSamples - start));
}

// step (i, count) for i = 0, 4, 8, ... below numSamples: count is 4 (a compile-time constant)
// except for a shorter last group.
template <typename Step>
void forEachFour (int numSamples, Step&& step) noexcept
{
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        step (i, std::integral_constant<int, 4> {});
    if (i < numSamples)
        step (i, numSamples - i);
}

// Frame i of a slice as the filters take it: left, right, left, right. A mono stream leaves the
// right lanes at 0.
template <int numChannels>
Float4 frameLanes (const float* const* slice, int i) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);
    const auto left = slice[0][i];
    const auto right = numChannels == 2 ? slice[1][i] : 0.0f;
    return Float4 { left, right, left, right };
}

// frameStep (state, i) for every frame of a slice where steps (i) holds, its result kept per
// frame; the other frames keep 0, up to the end of the last group of four. The state steps as a
// local copy, stored back at the end: the samples are floats like the state, and a local copy is
// out of their reach.
template <typename State, typename Result, typename Steps, typename FrameStep>
void stepFrames (State& state, PerFrame<Result>& results, int n, Steps&& steps, FrameStep&& frameStep) noexcept
{
    auto local = state;
    for (int i = 0; i < n; ++i)
        results[(size_t) i] = steps (i) ? frameStep (local, i) : Result {};
    for (int i = n; i % 4 != 0; ++i)
        results[(size_t) i] = Result {};
    state = local;
}

// The per-frame results of frames i .. i + 3, a lane at a time: column k holds lane k of the
// four frames.
inline void columnsOfFour (const PerFrame<Float4>& results, int i, Float4 (&columns)[4]) noexcept
{
    const Float4 rows[4] { results[(size_t) i], results[(size_t) i + 1], results[(size_t) i + 2], results[(size_t) i + 3] };
    Lanes::transpose (rows, columns);
}

// Whether every sample of a slice has a magnitude at or below limit (never for a NaN).
template <int numChannels>
bool allWithin (const float* const* slice, int n, float limit) noexcept
{
    int outside = 0;
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < n; ++i)
            outside |= ! (std::abs (slice[c][i]) <= limit);
    return outside == 0;
}

// Whether a ramp moves within n samples: its ends lie further apart than rounding noise.
inline bool rampMoves (const float* ramp, int n) noexcept
{
    return n >= 2 && std::abs (ramp[n - 1] - ramp[0]) > 0.000001f;
}

// Whether a ramp stands exactly at value over n samples.
inline bool standsAt (const float* ramp, int n, float value) noexcept
{
    int differs = 0;
    for (int i = 0; i < n; ++i)
        differs |= ramp[i] != value;
    return differs == 0;
}
} // namespace Qorvane::dsp
