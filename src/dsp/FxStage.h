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
    void process (float* samples, const StageControl& control) noexcept
    {
        if (control.mix <= stageSilentMix)
            return;

        const auto v = loadFrame<numChannels> (samples);
        const auto modern = fxLowPass1500.process (fxHighPass175.process (v));
        const auto band = fxLowPass1100.process (fxHighPass250.process (v));
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto out = modern[ch];
            if (control.vintageActive)
            {
                const auto vintage = band[ch] + (padeTanh (1.8f, band[ch]) - band[ch]) * 0.35f;
                out = modern[ch] + (vintage - modern[ch]) * control.mode;
            }
            samples[ch] = v[ch] + (out - v[ch]) * control.mix;
        }
    }

private:
    IirSection<2> fxHighPass175, fxLowPass1500, fxHighPass250, fxLowPass1100;
};
} // namespace Qorvane::dsp
