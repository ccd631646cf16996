#pragma once

#include "PadeTanh.h"
#include "PreciseTanh.h"
#include "SineLfo.h"
#include "StageControl.h"
#include "StereoSection.h"

#include <array>

namespace Qorvane::dsp
{
// trafo: a 75 Hz low shelf into a saturation whose gain and drive two slow sine oscillators
// modulate. After the stage fades out, the shelf and the oscillators keep running for a 23 ms
// tail so that the shelf follows the signal while the mix reaches zero.
class TrafoStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    // Oscillator rates 0.25 Hz and 0.15 Hz times (1 + drift), gliding over the oscillators' 50 ms.
    void setDrift (float drift) noexcept;

    // Decides whether the stage runs in this chunk and keeps the tail count.
    bool beginChunk (const float* trafoMix, int numSamples, bool smootherCounting) noexcept;

    // Call only for chunks that beginChunk found active. The oscillators and the shelf step on
    // every sample, the saturation only where the mix is audible.
    template <size_t numChannels>
    void process (float* const* channels, int numSamples, const ChunkControl& control) noexcept
    {
        for (int start = 0; start < numSamples; start += scratchLength)
        {
            const auto n = std::min (scratchLength, numSamples - start);
            lfoA.render (lfoValues[0].data(), n);
            lfoB.render (lfoValues[1].data(), n);
            shelve<numChannels> (channels, start, n);

            forEachQuad (n, [&] (int i, auto count)
            {
                const auto at = [&] (const float* values) { return Lanes::load (values, count); };
                const Frames frames (at (lfoValues[0].data() + i), at (lfoValues[1].data() + i),
                                     at (control.mix + start + i), at (control.mode + start + i), control);
                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    auto* x = channels[ch] + start + i;
                    Lanes::store (x, saturate (at (x), at (shelvedValues[ch].data() + i), frames), count);
                }
            });
        }
    }

private:
    // What four consecutive frames share: the mix, the mode blend and the gains and drives the
    // oscillators a and b give each path (the Vintage ones only where that path runs).
    struct Frames
    {
        Frames (Float4 a, Float4 b, Float4 mixLanes, Float4 modeLanes, const ChunkControl& control) noexcept
            : mix (mixLanes),
              mode (modeLanes),
              vintage (control.vintageActive (modeLanes)),
              fullyVintage (modeLanes >= Lanes::splat (1.0f)),
              vintageRuns (Lanes::any (vintage)),
              modernRuns (Lanes::any (~fullyVintage)),
              gainM (Lanes::splat (1.0f) + Lanes::splat (0.02f) * a),
              driveM (Lanes::splat (1.3f) + Lanes::splat (0.1f) * b)
        {
            if (vintageRuns)
            {
                gainV = Lanes::splat (1.0f) + Lanes::splat (0.04f) * a;
                driveV = Lanes::max (Lanes::splat (0.000001f),
                                     (Lanes::splat (1.3f) + Lanes::splat (0.2f) * b) * Lanes::splat (1.35f) * Lanes::splat (1.55f));
            }
        }

        Float4 mix, mode;
        Mask4 vintage, fullyVintage;
        bool vintageRuns, modernRuns;
        Float4 gainM, driveM, gainV {}, driveV {};
    };

    // Four consecutive samples of one channel: input x and shelved s.
    static Float4 saturate (Float4 x, Float4 s, const Frames& f) noexcept
    {
        auto y = s;
        if (f.modernRuns)
        {
            const auto u = f.gainM * s;
            y = u + (preciseTanh (f.driveM * u) - u) * Lanes::splat (0.4f);
        }

        if (f.vintageRuns)
        {
            const auto u2 = f.gainV * s;
            const auto yV = u2 + (padeTanh (f.driveV, u2) - u2) * Lanes::splat (0.75f);
            y = Lanes::select (f.vintage, blendModes (y, yV, f.mode, f.fullyVintage), y);
        }
        return Lanes::select (f.mix <= Lanes::splat (stageSilentMix), x, x + (y - x) * f.mix);
    }

    // The shelf over frames start .. start + n - 1 into shelvedValues: four frames at a time in
    // and out, the section itself stepping frame by frame.
    template <size_t numChannels>
    void shelve (const float* const* channels, int start, int n) noexcept
    {
        auto shelf = trafoShelf75;  // a local copy stays in registers
        const auto* left = channels[0] + start;
        const auto* right = channels[numChannels - 1] + start;
        const auto rightOf = [] (Float4 frames) { return numChannels > 1 ? frames : Float4 {}; };

        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            // [L0 R0 L1 R1] and [L2 R2 L3 R3]; each frame then as [L R L R].
            const auto l = Lanes::load (left + i, 4), r = rightOf (Lanes::load (right + i, 4));
            const auto frames01 = __builtin_shufflevector (l, r, 0, 4, 1, 5);
            const auto frames23 = __builtin_shufflevector (l, r, 2, 6, 3, 7);
            const auto y0 = shelf.process (Lanes::lowHalves (frames01));
            const auto y1 = shelf.process (Lanes::highHalves (frames01));
            const auto y2 = shelf.process (Lanes::lowHalves (frames23));
            const auto y3 = shelf.process (Lanes::highHalves (frames23));

            const auto out01 = __builtin_shufflevector (y0, y1, 0, 1, 4, 5);
            const auto out23 = __builtin_shufflevector (y2, y3, 0, 1, 4, 5);
            Lanes::store (shelvedValues[0].data() + i, __builtin_shufflevector (out01, out23, 0, 2, 4, 6), 4);
            if constexpr (numChannels > 1)
                Lanes::store (shelvedValues[1].data() + i, __builtin_shufflevector (out01, out23, 1, 3, 5, 7), 4);
        }

        for (; i < n; ++i)
        {
            const auto y = shelf.process (loadLanes<numChannels> (channels, start + i));
            for (size_t ch = 0; ch < numChannels; ++ch)
                shelvedValues[ch][(size_t) i] = y[ch];
        }
        trafoShelf75 = shelf;
    }

    static constexpr int scratchLength = 128;
    std::array<float, scratchLength> shelvedValues[2] {}, lfoValues[2] {};
    StereoSection trafoShelf75;
    SineLfo lfoA, lfoB;
    int trafoTailSamples = 0;
    int tailLength = 1;
};
} // namespace Qorvane::dsp
