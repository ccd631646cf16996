#pragma once

#include "FloatLanes.h"
#include "PadeTanh.h"
#include "PreciseTanh.h"
#include "SmoothStep.h"
#include "StageControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorvane::dsp
{
// tube: a soft saturation that fades in across a level window, -18 to -6 dBFS for the Modern
// tanh curve, 3 dB lower for the Vintage rational curve. It has no memory.
class TubeStage
{
public:
    // A linear level window; the weight rises from 0 at lo to 1 at hi.
    struct Window
    {
        Float4 lo, hi, invWidth;

        Float4 weight (Float4 level) const noexcept
        {
            const auto inside = smoothStep01 ((level - lo) * invWidth);
            return Lanes::select (level >= hi, Lanes::splat (1.0f), Lanes::select (level <= lo, Float4 {}, inside));
        }
    };

    void prepare() noexcept;

    // Recomputes the windows when the threshold or the knee changed since they were computed.
    void updateWindows() noexcept;

    template <size_t numChannels>
    void process (float* const* channels, int numSamples, const ChunkControl& control) noexcept
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
            forEachQuad (numSamples, [&] (int i, auto count)
            {
                const auto x = Lanes::load (channels[ch] + i, count);
                const auto y = bend (x, Lanes::load (control.mix + i, count), Lanes::load (control.mode + i, count), control);
                Lanes::store (channels[ch] + i, y, count);
            });
    }

private:
    // Four consecutive samples of one channel.
    Float4 bend (Float4 x, Float4 mix, Float4 mode, const ChunkControl& control) const noexcept
    {
        const auto level = Lanes::abs (x);
        const auto silent = Lanes::splat (stageSilentMix);
        const auto fullyVintage = mode >= Lanes::splat (1.0f);
        const auto k1 = mix * Lanes::splat (0.8f) * tubeWindow.weight (level);
        const auto bends = k1 > silent;
        auto y = x;
        if (Lanes::any (bends & ~fullyVintage))
            y = Lanes::select (bends, x + (preciseTanh (tubeDrive * x) / tubeDrive * tubeMakeup - x) * k1, x);

        const auto vintage = control.vintageActive (mode);
        if (Lanes::any (vintage))
        {
            const auto k2 = mix * tubeWindowVintage.weight (level);
            const auto yV = Lanes::select (k2 > silent, x + (padeTanh (tubeDriveVintage, x) * tubeMakeup - x) * k2, x);
            y = Lanes::select (vintage, blendModes (y, yV, mode, fullyVintage), y);
        }
        return Lanes::select (mix <= silent, x, y);
    }

    static Window makeWindow (float thresholdDb, float kneeDb) noexcept;

    // Settings in every lane.
    Float4 tubeDrive = Lanes::splat (0.6f);
    Float4 tubeDriveVintage = tubeDrive;
    float tubeThresholdDb = -12.0f;
    float tubeKneeDb = 6.0f;
    Float4 tubeMakeup = Lanes::splat (1.0f);
    Window tubeWindow { Lanes::splat (1.0f), Lanes::splat (1.0f), Lanes::splat (1.0f) };
    Window tubeWindowVintage {};

    struct WindowKey
    {
        float thresholdDb, kneeDb;
    };
    WindowKey tubeWindowKey { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN() };
};
} // namespace Qorvane::dsp
