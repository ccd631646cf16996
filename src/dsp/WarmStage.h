#pragma once

#include "SectionLanes.h"
#include "StageControl.h"

namespace Qorvane::dsp
{
// warm: an equaliser colouring. Vintage is a 130 Hz low shelf, a broad 1 kHz peak and a
// low-pass in series; Modern is a resonant high-pass. Both paths always run and are blended by
// the mode ramp alone.
class WarmStage
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    template <size_t numChannels>
    void process (float* samples, const StageControl& control) noexcept
    {
        mixStageInto<numChannels> (samples, control.mix, [&] (const LaneFrame& x)
        {
            auto out = warmShelf130HighPass22.process (x);
            const auto v = warmLowPass4k.process (lowLanes (warmPeak1k.process (lowLanes (out))));
            for (size_t ch = 0; ch < numChannels; ++ch)
                out[ch] = out[ch + 2] + (v[ch] - out[ch + 2]) * control.mode;
            return out;
        });
    }

private:
    // Lanes: the 130 Hz shelf (Vintage) and the 22.5 Hz high-pass (Modern) side by side, then
    // the peak and the low-pass of the Vintage path.
    Biquad warmShelf130HighPass22, warmPeak1k, warmLowPass4k;
};
} // namespace Qorvane::dsp
