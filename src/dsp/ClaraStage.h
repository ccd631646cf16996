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
    void process (float* const* channels, int numSamples, const ChunkControl& control) noexcept
    {
        forEachFrame<numChannels> (channels, numSamples, control,
                                   [this] (float* frame, const StageControl& c) { step<numChannels> (frame, c); });
    }

private:
    template <size_t numChannels>
    void step (float* samples, const StageControl& control) noexcept
    {
        mixStageInto<numChannels> (samples, control.mix, [&] (const LaneFrame& x)
        {
            const auto out = claraPeak3k2k4.process (x);
            return control.vintageActive ? out + (Lanes::highHalves (out) - out) * control.mode : out;
        });
    }

    // Lanes: the 3 kHz peak (Modern), then the 2.4 kHz peak (Vintage).
    IirSection claraPeak3k2k4;
};
} // namespace Qorvane::dsp
