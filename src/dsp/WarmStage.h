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
        if (control.mix <= stageSilentMix)
            return;

        const auto x = loadFrame<numChannels> (samples);
        const auto v = warmLowPass4k.process (warmPeak1k.process (warmShelf130.process (x)));
        const auto h = warmHighPass22.process (x);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto out = h[ch] + (v[ch] - h[ch]) * control.mode;
            samples[ch] = x[ch] + (out - x[ch]) * control.mix;
        }
    }

private:
    Biquad<2> warmShelf130, warmPeak1k, warmLowPass4k, warmHighPass22;
};
} // namespace Qorvane::dsp
