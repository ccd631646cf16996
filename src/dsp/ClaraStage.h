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

        const auto x = loadFrame<numChannels> (samples);
        const auto a = claraPeak3k.process (x);
        const auto b = claraPeak2k4.process (x);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto out = control.vintageActive ? a[ch] + (b[ch] - a[ch]) * control.mode : a[ch];
            samples[ch] = x[ch] + (out - x[ch]) * control.mix;
        }
    }

private:
    IirSection<2> claraPeak3k, claraPeak2k4;
};
} // namespace Qorvane::dsp
