#pragma once

#include "PadeTanh.h"
#include "SectionLanes.h"
#include "StageControl.h"

namespace Qorvane::dsp
{
// fx: a band-pass voicing after the clamp, 175 Hz to 1.5 kHz (Modern) or 250 Hz to 1.1 kHz
// with a light saturation (Vintage). At full mix only the band is left.
class FxStage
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
        mixStageInto<numChannels> (samples, control.mix, [&] (const LaneFrame& v)
        {
            const auto out = fxLowPass1500LowPass1100.process (fxHighPass175HighPass250.process (v));
            if (! control.vintageActive)
                return out;
            const auto band = Lanes::highHalves (out);
            const auto vintage = band + (padeTanh (1.8f, band) - band) * 0.35f;
            return out + (vintage - out) * control.mode;
        });
    }

    // Lanes: the Modern band (175 Hz high-pass into 1500 Hz low-pass), then the Vintage band
    // (250 Hz into 1100 Hz).
    IirSection fxHighPass175HighPass250, fxLowPass1500LowPass1100;
};
} // namespace Qorvane::dsp
