#pragma once

#include "StageControl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace Qorvane::dsp
{
// The filter stages (warm, clara, fx) work through a chunk in one of two ways. Where every
// section takes the frame itself, processFrameQuads steps the sections for four frames and
// then blends and mixes four samples of a channel at once. Where sections are staggered (one
// feeds the next a frame later), a filter pass steps them over up to FramePairs::length frames
// and keeps their outputs as left/right pairs, and mixPass then works four samples at a time.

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
        forEachQuad (n, quad);
    };
    channel (std::integral_constant<size_t, 0> {});
    if constexpr (numChannels > 1)
        channel (std::integral_constant<size_t, 1> {});
}

// A stage whose sections work in lanes {left, right, left, right} and leave two results a channel
// (lanes 0 and 1, lanes 2 and 3), over a chunk in place, four frames at a time: step (lanes)
// steps the sections for one frame, wet (first, second, mode) turns four samples' results of
// one channel into the stage's output. The sections step only for samples above the silent mix;
// the others pass unchanged.
template <size_t numChannels, typename Step, typename Wet>
void processFrameQuads (float* const* channels, int numSamples, ChunkControl control, Step&& step, Wet&& wet) noexcept
{
    const auto silent = Lanes::splat (stageSilentMix);
    float* const left = channels[0];
    float* const right = channels[numChannels - 1];
    const auto quad = [&] (int i, auto count)
    {
        const auto mix = Lanes::load (control.mix + i, count);
        const auto l = Lanes::load (left + i, count);
        const auto r = numChannels > 1 ? Lanes::load (right + i, count) : Float4 {};
        const auto low = __builtin_shufflevector (l, r, 0, 4, 0, 4), high = __builtin_shufflevector (l, r, 2, 6, 2, 6);
        const auto next = __builtin_shufflevector (l, r, 1, 5, 1, 5), last = __builtin_shufflevector (l, r, 3, 7, 3, 7);
        const Float4 frames[4] { low, next, high, last };

        Float4 out[4] {};
        if (count == 4 && ! Lanes::any (mix <= silent))
        {
            for (int j = 0; j < 4; ++j)
                out[j] = step (frames[j]);
        }
        else
        {
            for (int j = 0; j < (int) count; ++j)
                if (mix[j] > stageSilentMix)
                    out[j] = step (frames[j]);
        }

        // Lanes of the four frames' results regrouped a channel and a result at a time.
        const auto t0 = __builtin_shufflevector (out[0], out[1], 0, 4, 1, 5), t1 = __builtin_shufflevector (out[0], out[1], 2, 6, 3, 7);
        const auto t2 = __builtin_shufflevector (out[2], out[3], 0, 4, 1, 5), t3 = __builtin_shufflevector (out[2], out[3], 2, 6, 3, 7);
        const auto mode = Lanes::load (control.mode + i, count);
        const auto mixInto = [&] (float* samples, Float4 dry, Float4 first, Float4 second)
        {
            const auto y = dry + (wet (first, second, mode) - dry) * mix;
            Lanes::store (samples + i, Lanes::select (mix <= silent, dry, y), count);
        };
        mixInto (left, l, __builtin_shufflevector (t0, t2, 0, 1, 4, 5), __builtin_shufflevector (t1, t3, 0, 1, 4, 5));
        if constexpr (numChannels > 1)
            mixInto (right, r, __builtin_shufflevector (t0, t2, 2, 3, 6, 7), __builtin_shufflevector (t1, t3, 2, 3, 6, 7));
    };

    forEachQuad (numSamples, quad);
}
} // namespace Qorvane::dsp
