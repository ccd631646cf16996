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
        mixStageInto<numChannels> (samples, control.mix, [&] (const LaneFrame& x)
        {
            auto out = claraPeak3k2k4.process (x);
            if (control.vintageActive)
                for (size_t ch = 0; ch < numChannels; ++ch)
                    out[ch] += (out[ch + 2] - out[ch]) * control.mode;
            return out;
        });
    }

private:
    // Lanes: the 3 kHz peak (Modern), then the 2.4 kHz peak (Vintage).
    IirSection claraPeak3k2k4;
};
} // namespace Qorvane::dsp
