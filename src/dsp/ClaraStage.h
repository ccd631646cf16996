#pragma once

#include "SectionLanes.h"
#include "StageControl.h"

namespace Qorvane::dsp
{
// clara: a presence peak, +3 dB at 3 kHz (Modern) or +5 dB at 2.4 kHz (Vintage). Both filters
// run whenever the stage runs, so the Vintage one is current the moment the mode moves.
class ClaraStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    template <size_t numChannels>
    void process (float* samples, const StageControl& control) noexcept
    {
        if (control.mix <= stageSilentMix)
            return;

        const auto x = loadLanes<numChannels> (samples);
        const auto peaks = claraPeak3k2k4.process (x);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto a = peaks[ch], b = peaks[ch + 2];
            const auto out = control.vintageActive ? a + (b - a) * control.mode : a;
            samples[ch] = x[ch] + (out - x[ch]) * control.mix;
        }
    }

private:
    // Lanes: the 3 kHz peak (Modern), then the 2.4 kHz peak (Vintage).
    IirSection claraPeak3k2k4;
};
} // namespace Qorvane::dsp
