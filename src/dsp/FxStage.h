#pragma once

#include "PadeTanh.h"
#include "StageControl.h"

#include <juce_dsp/juce_dsp.h>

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

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto v = samples[ch];
            const auto modern = fxLowPass1500[ch].processSample (fxHighPass175[ch].processSample (v));
            const auto band = fxLowPass1100[ch].processSample (fxHighPass250[ch].processSample (v));
            auto out = modern;
            if (control.vintageActive)
            {
                const auto vintage = band + (padeTanh (1.8f, band) - band) * 0.35f;
                out = modern + (vintage - modern) * control.mode;
            }
            samples[ch] = v + (out - v) * control.mix;
        }
    }

private:
    juce::dsp::IIR::Filter<float> fxHighPass175[2], fxLowPass1500[2], fxHighPass250[2], fxLowPass1100[2];
};
