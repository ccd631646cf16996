#pragma once

#include "CutoffRule.h"
#include "SliceDrivers.h"
#include "TptLanes.h"

namespace Qorvane::dsp
{
// First step of the chain: input gain (bounded far above any real signal), then a
// state-variable high-pass and low-pass per channel, each faded in and out by its own weight
// ramp. Cut-offs are set once per chunk while they stand still and every 32 samples (and at
// each chunk's end) while they move.
class InputFilterSection
{
public:
    // The chunk's ramps.
    struct Ramps
    {
        const float* inGain = nullptr;
        const float* hpfFreq = nullptr;
        const float* lpfFreq = nullptr;
        const float* hpfOn = nullptr;
        const float* lpfOn = nullptr;
    };

    void prepare (double sampleRate, float highPassHz, float lowPassHz);
    void reset() noexcept
    {
        highPasses.reset();
        lowPasses.reset();
    }

    // Chunk preparation. `enabled` is false while the section is out of the chain.
    void startChunk (const Ramps& chunkRamps, int numSamples, int numChannels, bool enabled, bool moving) noexcept;

    // The slice of the chunk that begins at sample `start`, in place.
    template <int numChannels>
    void process (float* const* slice, int start, int n) noexcept
    {
        if (! enabled)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < n; ++i)
                    slice[ch][i] = bounded (slice[ch][i] * ramps.inGain[start + i]);
        }
        else if (moving)
            filterFrames<numChannels, true> (slice, start, n);
        else
            filterFrames<numChannels, false> (slice, start, n);
    }

    float getHighPassCutoff (int channel) const noexcept { return highPasses.getCutoffFrequency ((size_t) channel); }
    float getLowPassCutoff (int channel) const noexcept { return lowPasses.getCutoffFrequency ((size_t) channel); }

private:
    // The gained input, held within +-1e6 (+120 dBFS). Real signals never come near it and pass
    // unchanged; samples near the float limit, or a gain that overflows them, would push the
    // filters' states (and those of the stages after them) out of the float range for good.
    template <typename T>
    static T bounded (T x) noexcept
    {
        return Lanes::max (Lanes::min (x, Lanes::constant<T> (inputBound)), Lanes::constant<T> (-inputBound));
    }

    static constexpr float inputBound = 1.0e6f;

    void setCutoffs (TptLanes& highPassLanes, TptLanes& lowPassLanes, float highPassHz, float lowPassHz) const noexcept
    {
        for (size_t c = 0; c < (size_t) activeChannels; ++c)
        {
            setCutoff (highPassLanes, c, highPassHz);
            setCutoff (lowPassLanes, c, lowPassHz);
        }
    }

    // The tangent behind a cut-off is computed only when the cut-off really changes.
    void setCutoff (TptLanes& lanes, size_t lane, float frequency) const noexcept
    {
        const auto limited = limitCutoff (frequency, sampleRateF);
        if (! std::equal_to<float>() (limited, lanes.getCutoffFrequency (lane)))
            lanes.setCutoffFrequency (lane, limited);
    }

    // A mono stream leaves the right channel's filters as they are.
    template <int numChannels>
    static TptLanes::Outputs step (TptLanes& lanes, Float4 x) noexcept
    {
        return numChannels == 2 ? lanes.process (x) : lanes.process (x, Mask4 { -1, 0, -1, 0 });
    }

    // Frame by frame: the high-passes step on the input, the low-passes on the high-passes'
    // weighted output. While the cut-offs move, they follow their ramps every 32 samples and at
    // the chunk's last sample. The filters step as local copies, out of the samples' reach as in
    // stepFrames.
    template <int numChannels, bool cutoffsMove>
    void filterFrames (float* const* slice, int start, int n) noexcept
    {
        auto highPassLanes = highPasses, lowPassLanes = lowPasses;
        for (int i = 0; i < n; ++i)
        {
            const auto k = start + i;
            if constexpr (cutoffsMove)
            {
                const auto count = filterUpdateCounter;
                filterUpdateCounter = count >= 31 ? 0 : count + 1;
                if (count == 0 || k == chunkLength - 1)
                    setCutoffs (highPassLanes, lowPassLanes, ramps.hpfFreq[k], ramps.lpfFreq[k]);
            }

            const auto x = bounded (frameLanes<numChannels> (slice, i) * ramps.inGain[k]);
            const auto y = x + (step<numChannels> (highPassLanes, x).highPass - x) * ramps.hpfOn[k];
            const auto out = y + (step<numChannels> (lowPassLanes, y).lowPass - y) * ramps.lpfOn[k];
            for (int ch = 0; ch < numChannels; ++ch)
                slice[ch][i] = out[ch];
        }
        highPasses = highPassLanes;
        lowPasses = lowPassLanes;
    }

    // Lanes 0 and 1: the left and the right channel (2 and 3 idle).
    TptLanes highPasses, lowPasses;
    int filterUpdateCounter = 0;
    Ramps ramps;
    float sampleRateF = 44100.0f;
    int chunkLength = 0;
    int activeChannels = 1;
    bool enabled = true;
    bool moving = false;
};
} // namespace Qorvane::dsp
