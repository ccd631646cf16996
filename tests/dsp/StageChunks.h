#pragma once

// A stage run over chunks, a slice at a time as the chain runs it, against its reference stepped
// frame by frame: the two must give every sample bit for bit the same.
#include "StageSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace kavro::test
{
enum class ModeCurve { modern, vintage, moving };
enum class MixCurve { rampsInAndOut, flickers };

constexpr int curveFrames = 3000;

// Ramps up from silence, holds, falls back through the silent threshold, rests and rises again;
// or flickers around the threshold every few samples.
inline std::vector<float> mixCurve (MixCurve shape)
{
    std::vector<float> mix (curveFrames);
    for (int n = 0; n < curveFrames; ++n)
    {
        float m;
        if (shape == MixCurve::flickers)
            m = (n / 3 + n / 7) % 2 == 0 ? 0.0001f : 0.0002f + 0.3f * (float) (n % 5);
        else if (n < 100)
            m = 0.0f;
        else if (n < 600)
            m = (float) (n - 100) / 500.0f;
        else if (n < 1200)
            m = 1.0f;
        else if (n < 1700)
            m = std::max (0.0f, 1.0f - (float) (n - 1200) / 450.0f);
        else if (n < 1900)
            m = 0.0f;
        else
            m = std::min (1.0f, (float) (n - 1900) / 960.0f);
        mix[(size_t) n] = m;
    }
    return mix;
}

// Modern, Vintage, or the 30 ms blend from one to the other in the middle.
inline std::vector<float> modeCurve (ModeCurve mode)
{
    std::vector<float> m (curveFrames);
    for (int n = 0; n < curveFrames; ++n)
        m[(size_t) n] = mode == ModeCurve::modern ? 0.0f
                      : mode == ModeCurve::vintage ? 1.0f
                                                   : std::clamp ((float) (n - 700) / 1440.0f, 0.0f, 1.0f);
    return m;
}

inline std::vector<float> uniformNoise (float amplitude, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-amplitude, amplitude);
    std::vector<float> x (curveFrames);
    for (auto& v : x)
        v = noise (random);
    return x;
}

inline bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Runs input through a stage in chunks of chunkLength and through its reference. Before each
// chunk startChunk (start, n); then processSlice (slice, start, n, ramps) for each slice of it
// (start counts frames from the beginning of the input, the ramps begin at the slice); reference
// (frame, i, control) steps frame i.
template <int numChannels, typename StartChunk, typename ProcessSlice, typename Reference>
void expectChunksMatchFrames (const std::vector<float> (&input)[2], const std::vector<float>& mix, const std::vector<float>& mode,
                              int chunkLength, StartChunk&& startChunk, ProcessSlice&& processSlice, Reference&& reference)
{
    std::vector<float> output[2] { input[0], input[1] };
    const auto total = (int) input[0].size();
    for (int start = 0; start < total; start += chunkLength)
    {
        const auto n = std::min (chunkLength, total - start);
        const auto moving = ModeBlend::isMoving (false, mode.data() + start, n);
        startChunk (start, n);
        const Qorvane::dsp::StageRamps ramps { mix.data() + start, mode.data() + start, moving };
        Qorvane::dsp::forEachSlice (n, [&] (int sliceStart, int length) {
            float* const slice[2] { output[0].data() + start + sliceStart, output[numChannels - 1].data() + start + sliceStart };
            processSlice (slice, start + sliceStart, length, ramps.from (sliceStart));
        });

        for (int i = start; i < start + n; ++i)
        {
            const auto at = (size_t) i;
            float frame[2] { input[0][at], input[1][at] };
            reference (frame, i, StageControl { mix[at], mode[at], ModeBlend::vintageActive (mode[at], moving) });
            for (int ch = 0; ch < numChannels; ++ch)
                ASSERT_TRUE (sameBits (output[(size_t) ch][at], frame[ch]))
                    << "sample " << i << ", channel " << ch << ": " << output[(size_t) ch][at] << " instead of " << frame[ch];
        }
    }
}

// Every chunk length that matters around the groups of four and the slices of 128 frames, in
// each mode shape and mix shape, mono and stereo: run (numChannels, chunkLength, mode, mix).
template <typename Run>
void forEveryChunkingModeAndMix (Run&& run)
{
    for (int chunkLength : { 1, 2, 3, 4, 127, 128, 129, 1000 })
        for (auto mode : { ModeCurve::modern, ModeCurve::vintage, ModeCurve::moving })
            for (auto mix : { MixCurve::rampsInAndOut, MixCurve::flickers })
                for (int channels : { 1, 2 })
                {
                    SCOPED_TRACE (testing::Message() << "chunks of " << chunkLength << ", mode " << (int) mode << ", mix "
                                                     << (int) mix << ", " << channels << " channels");
                    run (channels, chunkLength, modeCurve (mode), mixCurve (mix));
                }
}
} // namespace kavro::test
