#pragma once

#include "Biquad.h"
#include "StageControl.h"

#include <cstddef>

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

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto x = samples[ch];
            const auto v = warmLowPass4k[ch].process (warmPeak1k[ch].process (warmShelf130[ch].process (x)));
            const auto h = warmHighPass22[ch].process (x);
            const auto out = h + (v - h) * control.mode;
            samples[ch] = x + (out - x) * control.mix;
        }
    }

private:
    Biquad warmShelf130[2], warmPeak1k[2], warmLowPass4k[2], warmHighPass22[2];
};
