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
        auto highPasses = fxHighPass175HighPass250;
        auto lowPasses = fxLowPass1500LowPass1100;
        processFrameQuads<numChannels> (
            channels, numSamples, control,
            [&highPasses, &lowPasses] (Float4 x) { return lowPasses.process (highPasses.process (x)); },
            [moving = control.movingLanes()] (Float4 modern, Float4 narrow, Float4 mode)
            {
                const auto vintageActive = ChunkControl::vintageActive (mode, moving);
                if (! Lanes::any (vintageActive))
                    return modern;
                const auto saturated = narrow + (padeTanh (Lanes::splat (1.8f), narrow) - narrow) * Lanes::splat (0.35f);
                return Lanes::select (vintageActive, modern + (saturated - modern) * mode, modern);
            });
        fxHighPass175HighPass250 = highPasses;
        fxLowPass1500LowPass1100 = lowPasses;
    }

private:
    // Lanes: the Modern band (175 Hz high-pass into 1500 Hz low-pass), then the Vintage band
    // (250 Hz into 1100 Hz).
    IirSection fxHighPass175HighPass250, fxLowPass1500LowPass1100;
};
} // namespace Qorvane::dsp
