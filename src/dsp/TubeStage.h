#pragma once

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
    // Linear level window; the weight rises from 0 at lo to 1 at hi.
    struct Window
    {
        float lo, hi, invWidth;

        float weight (float level) const noexcept
        {
            if (level >= hi)
                return 1.0f;
            if (level <= lo)
                return 0.0f;
            return smoothStep01 ((level - lo) * invWidth);
        }
    };

    void prepare() noexcept;

    // Recomputes the windows when the threshold or the knee changed since they were computed.
    void updateWindows() noexcept;

    template <size_t numChannels>
    void process (float* samples, const StageControl& control) noexcept
    {
        if (control.mix <= stageSilentMix)
            return;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto x = samples[ch];
            const auto level = std::abs (x);
            const auto k1 = control.mix * 0.8f * tubeWindow.weight (level);
            auto y = k1 > stageSilentMix ? x + (preciseTanh (tubeDrive * x) / tubeDrive * tubeMakeup - x) * k1 : x;

            if (control.vintageActive)
            {
                const auto k2 = control.mix * tubeWindowVintage.weight (level);
                const auto driveV = std::max (tubeDrive * 1.45f * 1.55f, 0.000001f);
                const auto yV = k2 > stageSilentMix ? x + (padeTanh (driveV, x) * tubeMakeup - x) * k2 : x;
                y = y + (yV - y) * control.mode;
            }

            samples[ch] = y;
        }
    }

private:
    static Window makeWindow (float thresholdDb, float kneeDb) noexcept;

    float tubeDrive = 0.6f;
    float tubeThresholdDb = -12.0f;
    float tubeKneeDb = 6.0f;
    float tubeMakeup = 1.0f;
    Window tubeWindow { 1.0f, 1.0f, 1.0f };
    Window tubeWindowVintage { 0.0f, 0.0f, 0.0f };

    struct WindowKey
    {
        float thresholdDb, kneeDb;
    };
    WindowKey tubeWindowKey { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN() };
};
} // namespace Qorvane::dsp
