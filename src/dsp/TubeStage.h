#pragma once

#include "CharacterStage.h"
#include "Curves.h"
#include "PreciseMath.h"

namespace Qorvane::dsp
{
// tube: a soft saturation that fades in across a level window, -18 to -6 dBFS for the Modern
// tanh curve, 3 dB lower for the Vintage rational curve. It has no memory.
class TubeStage
{
public:
    void prepare() noexcept;

    template <int numChannels>
    void process (float* const* slice, int n, const StageRamps& ramps) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            forEachFour (n, [&] (int i, auto count)
            {
                auto* samples = slice[ch] + i;
                const auto x = Lanes::load (samples, count);
                const auto mix = Lanes::load (ramps.mix + i, count), mode = Lanes::load (ramps.mode + i, count);
                Lanes::store (samples, bend (x, mix, mode, ramps.vintageActive (mode)), count);
            });
    }

private:
    // A level window in linear gain: the weight rises from 0 at lo to 1 at hi.
    struct Window
    {
        Float4 lo, hi, invWidth;

        Float4 weight (Float4 level) const noexcept
        {
            const auto inside = smoothStep01 ((level - lo) * invWidth);
            return Lanes::select (level >= hi, Lanes::splat (1.0f), Lanes::select (level <= lo, Float4 {}, inside));
        }
    };

    static Window makeWindow (float thresholdDb, float kneeDb) noexcept;

    // The mix sits inside the curves' weights; there is no further dry/wet step.
    Float4 bend (Float4 x, Float4 mix, Float4 mode, Mask4 vintageActive) const noexcept
    {
        const auto level = Lanes::abs (x);
        const auto silent = Lanes::splat (stageSilentMix);
        const auto k1 = mix * Lanes::splat (0.8f) * tubeWindow.weight (level);
        const auto bends = k1 > silent;
        auto y = x;
        if (Lanes::any (bends & (mode < Lanes::splat (1.0f))))
            y = Lanes::select (bends, x + (preciseTanh (tubeDrive * x) / tubeDrive * tubeMakeup - x) * k1, x);

        if (Lanes::any (vintageActive))
        {
            const auto k2 = mix * tubeWindowVintage.weight (level);
            const auto yV = Lanes::select (k2 > silent, x + (padeTanh (tubeDriveVintage, x) * tubeMakeup - x) * k2, x);
            y = Lanes::select (vintageActive, blendModes (y, yV, mode), y);
        }
        return Lanes::select (mix <= silent, x, y);
    }

    // Settings in every lane.
    static constexpr float tubeThresholdDb = -12.0f;
    static constexpr float tubeKneeDb = 6.0f;
    Float4 tubeDrive = Lanes::splat (0.6f);
    Float4 tubeDriveVintage {};
    Float4 tubeMakeup {};
    Window tubeWindow {}, tubeWindowVintage {};
};
} // namespace Qorvane::dsp
