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
            const auto out = warmShelf130HighPass22.process (x);
            const auto v = warmLowPass4k.process (Lanes::lowHalves (warmPeak1k.process (Lanes::lowHalves (out))));
            const auto modern = Lanes::highHalves (out);
            return modern + (v - modern) * control.mode;
        });
    }

    // Lanes: the 130 Hz shelf (Vintage) and the 22.5 Hz high-pass (Modern) side by side, then
    // the peak and the low-pass of the Vintage path.
    Biquad warmShelf130HighPass22, warmPeak1k, warmLowPass4k;
};
} // namespace Qorvane::dsp
