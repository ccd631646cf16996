#pragma once

#include "StageControl.h"

#include <juce_dsp/juce_dsp.h>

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

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto x = samples[ch];
            const auto a = claraPeak3k[ch].processSample (x);
            const auto b = claraPeak2k4[ch].processSample (x);
            const auto out = control.vintageActive ? a + (b - a) * control.mode : a;
            samples[ch] = x + (out - x) * control.mix;
        }
    }

private:
    juce::dsp::IIR::Filter<float> claraPeak3k[2], claraPeak2k4[2];
};
