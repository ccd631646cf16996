#pragma once

#include "PadeTanh.h"
#include "PreciseTanh.h"
#include "SectionLanes.h"
#include "SineLfo.h"
#include "StageControl.h"

#include <array>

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

    // Call only for chunks that beginChunk found active. The oscillators and the shelf step on
    // every sample, the saturation only where the mix is audible.
    template <size_t numChannels>
    void process (float* const* channels, int numSamples, const ChunkControl& control) noexcept
    {
        for (int start = 0; start < numSamples; start += scratchLength)
        {
            const auto n = std::min (scratchLength, numSamples - start);
            for (int i = 0; i < n; ++i)
            {
                lfoValues[0][(size_t) i] = lfoA.processSample();
                lfoValues[1][(size_t) i] = lfoB.processSample();
                const auto shelved = trafoShelf75.process (loadLanes<numChannels> (channels, start + i));
                for (size_t ch = 0; ch < numChannels; ++ch)
                    shelvedValues[ch][(size_t) i] = shelved[ch];
            }

            for (size_t ch = 0; ch < numChannels; ++ch)
                forEachQuad (n, [&] (int i, auto count)
                {
                    auto* x = channels[ch] + start + i;
                    const auto at = [&] (const float* values) { return Lanes::load (values, count); };
                    const auto y = saturate (at (x), at (shelvedValues[ch].data() + i), at (lfoValues[0].data() + i),
                                             at (lfoValues[1].data() + i), at (control.mix + start + i),
                                             at (control.mode + start + i), control);
                    Lanes::store (x, y, count);
                });
        }
    }

private:
    // Four consecutive samples of one channel: input x, shelved s, oscillators a and b.
    Float4 saturate (Float4 x, Float4 s, Float4 a, Float4 b, Float4 mix, Float4 mode, const ChunkControl& control) const noexcept
    {
        const auto gainM = 1.0f + 0.02f * a;
        const auto driveM = 1.3f + 0.1f * b;
        const auto u = gainM * s;
        auto y = u + (preciseTanh (driveM * u) - u) * 0.4f;

        const auto vintage = control.vintageActive (mode);
        if (Lanes::any (vintage))
        {
            const auto gainV = 1.0f + 0.04f * a;
            const auto driveV = Lanes::max (Lanes::splat (0.000001f), (1.3f + 0.2f * b) * 1.35f * 1.55f);
            const auto u2 = gainV * s;
            const auto yV = u2 + (padeTanh (driveV, u2) - u2) * 0.75f;
            y = Lanes::select (vintage, y + (yV - y) * mode, y);
        }
        return Lanes::select (mix <= stageSilentMix, x, x + (y - x) * mix);
    }

    static constexpr int scratchLength = 128;
    std::array<float, scratchLength> shelvedValues[2] {}, lfoValues[2] {};
    IirSection trafoShelf75;  // lanes 2 and 3 repeat lanes 0 and 1
    SineLfo lfoA, lfoB;
    int trafoTailSamples = 0;
    int tailLength = 1;
};
} // namespace Qorvane::dsp
