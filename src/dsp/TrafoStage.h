#pragma once

#include "PadeTanh.h"
#include "PreciseTanh.h"
#include "SectionLanes.h"
#include "SineLfo.h"
#include "StageControl.h"

namespace Qorvane::dsp
{
// trafo: a 75 Hz low shelf into a saturation whose gain and drive two slow sine oscillators
// modulate. After the stage fades out, the shelf and the oscillators keep running for a 23 ms
// tail so that the shelf follows the signal while the mix reaches zero.
class TrafoStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    // Oscillator rates 0.25 Hz and 0.15 Hz times (1 + drift), gliding over the oscillators' 50 ms.
    void setDrift (float drift) noexcept;

    // Decides whether the stage runs in this chunk and keeps the tail count.
    bool beginChunk (const float* trafoMix, int numSamples, bool smootherCounting) noexcept;

    // Call only for the samples of a chunk that beginChunk found active.
    template <size_t numChannels>
    void process (float* samples, const StageControl& control) noexcept
    {
        const auto a = lfoA.processSample();
        const auto b = lfoB.processSample();
        const auto shelved = trafoShelf75.process (loadLanes<numChannels> (samples));

        if (control.mix <= stageSilentMix)
            return;

        const auto gainM = 1.0f + 0.02f * a;
        const auto driveM = 1.3f + 0.1f * b;
        const auto gainV = 1.0f + 0.04f * a;
        const auto driveV = std::max (0.000001f, (1.3f + 0.2f * b) * 1.35f * 1.55f);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto x = samples[ch];
            const auto u = gainM * shelved[ch];
            auto y = u + (preciseTanh (driveM * u) - u) * 0.4f;

            if (control.vintageActive)
            {
                const auto u2 = gainV * shelved[ch];
                const auto yV = u2 + (padeTanh (driveV, u2) - u2) * 0.75f;
                y = y + (yV - y) * control.mode;
            }

            samples[ch] = x + (y - x) * control.mix;
        }
    }

private:
    IirSection trafoShelf75;  // lanes 2 and 3 idle
    SineLfo lfoA, lfoB;
    int trafoTailSamples = 0;
    int tailLength = 1;
};
} // namespace Qorvane::dsp
