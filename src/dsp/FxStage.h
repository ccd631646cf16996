#pragma once

#include "FilterPasses.h"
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
        forEachPassBlock (numSamples, [&] (int start, int n)
        {
            forEachAudibleRun (control.mix, start, start + n, [&] (int begin, int end)
            {
                const float* const source[2] { channels[0], channels[numChannels - 1] };
                auto highPasses = fxHighPass175HighPass250;
                auto lowPasses = fxLowPass1500LowPass1100;
                for (int i = begin; i < end; ++i)
                {
                    const auto out = lowPasses.process (highPasses.process (loadLanes<numChannels> (source, i)));
                    modern.storeLow (i - start, out);
                    vintage.storeHigh (i - start, out);
                }
                fxHighPass175HighPass250 = highPasses;
                fxLowPass1500LowPass1100 = lowPasses;
            });
            mixPass<numChannels> (channels, start, n, control, [this, moving = control.movingLanes()] (auto ch, int i, Float4 mode)
            {
                constexpr auto c = decltype (ch)::value;
                const auto band = modern.channel<c> (i);
                const auto vintageActive = ChunkControl::vintageActive (mode, moving);
                if (! Lanes::any (vintageActive))
                    return band;
                const auto narrow = vintage.channel<c> (i);
                const auto saturated = narrow + (padeTanh (Lanes::splat (1.8f), narrow) - narrow) * Lanes::splat (0.35f);
                return Lanes::select (vintageActive, band + (saturated - band) * mode, band);
            });
        });
    }

private:
    // Lanes: the Modern band (175 Hz high-pass into 1500 Hz low-pass), then the Vintage band
    // (250 Hz into 1100 Hz).
    IirSection fxHighPass175HighPass250, fxLowPass1500LowPass1100;

    // Per frame: the Modern band and the Vintage band.
    FramePairs modern, vintage;
};
} // namespace Qorvane::dsp
