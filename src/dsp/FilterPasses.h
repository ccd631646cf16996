#pragma once

#include "StageControl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace Qorvane::dsp
{
// The filter stages (warm, clara, fx) run a chunk in passes of up to FramePairs::length frames:
// a filter pass steps the sections frame by frame and keeps their outputs as left/right pairs,
// then a mix pass blends and mixes four samples of a channel at a time.

// One pair of section outputs (left, right) a frame.
class FramePairs
{
public:
    static constexpr int length = 128;

    // Lanes 0 and 1, or lanes 2 and 3, of y as frame i's pair.
    void storeLow (int i, Float4 y) noexcept { std::memcpy (values.data() + 2 * i, &y, 2 * sizeof (float)); }
    void storeHigh (int i, Float4 y) noexcept
    {
        const auto high = Lanes::highHalves (y);
        std::memcpy (values.data() + 2 * i, &high, 2 * sizeof (float));
    }

    // Channel ch of frames i .. i + 3 (i a multiple of 4).
    template <size_t ch>
    Float4 channel (int i) const noexcept
    {
        Float4 first, second;
        std::memcpy (&first, values.data() + 2 * i, sizeof (Float4));
        std::memcpy (&second, values.data() + 2 * i + 4, sizeof (Float4));
        return __builtin_shufflevector (first, second, ch, ch + 2, ch + 4, ch + 6);
    }

private:
    alignas (16) std::array<float, 2 * length> values {};
};

// Calls pass (start, n) for consecutive stretches of at most FramePairs::length samples.
template <typename Pass>
void forEachPassBlock (int numSamples, Pass&& pass) noexcept
{
    for (int start = 0; start < numSamples; start += FramePairs::length)
        pass (start, std::min (FramePairs::length, numSamples - start));
}

// Calls run (begin, end) for each stretch of consecutive samples in [start, end) whose mix is
// above the silent mix: the only samples for which a stage's filters step.
template <typename Run>
void forEachAudibleRun (const float* mix, int start, int end, Run&& run) noexcept
{
    const auto silent = Lanes::splat (stageSilentMix);
    const auto audible = [mix] (int i) { return mix[i] > stageSilentMix; };
    for (int i = start; i < end;)
    {
        if (! audible (i))
        {
            ++i;
            continue;
        }
        auto j = i + 1;
        for (; j + 4 <= end; j += 4)
        {
            Float4 quad;
            std::memcpy (&quad, mix + j, sizeof (quad));
            if (Lanes::any (quad <= silent))
                break;
        }
        while (j < end && audible (j))
            ++j;
        run (i, j);
        i = j;
    }
}

// The mix pass over samples [start, start + n): wet (ch, i, mode) gives channel ch's stage output
// for frames i .. i + 3 of the pass from their mode values, and the mix blends it over the dry
// samples. Samples at or below the silent mix pass unchanged.
template <size_t numChannels, typename Wet>
void mixPass (float* const* channels, int start, int n, ChunkControl control, Wet&& wet) noexcept
{
    const auto silent = Lanes::splat (stageSilentMix);
    const auto* mixes = control.mix + start;
    const auto* modes = control.mode + start;
    const auto channel = [&] (auto ch)
    {
        auto* samples = channels[ch] + start;
        const auto quad = [&] (int i, auto count)
        {
            const auto dry = Lanes::load (samples + i, count);
            const auto mix = Lanes::load (mixes + i, count);
            const auto y = dry + (wet (ch, i, Lanes::load (modes + i, count)) - dry) * mix;
            Lanes::store (samples + i, Lanes::select (mix <= silent, dry, y), count);
        };
        int i = 0;
        for (; i + 4 <= n; i += 4)
            quad (i, std::integral_constant<int, 4> {});
        if (i < n)
            quad (i, n - i);
    };
    channel (std::integral_constant<size_t, 0> {});
    if constexpr (numChannels > 1)
        channel (std::integral_constant<size_t, 1> {});
}
} // namespace Qorvane::dsp
