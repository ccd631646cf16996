#pragma once

#include "CutoffRule.h"
#include "SliceDrivers.h"
#include "TptLanes.h"

namespace Qorvane::dsp
{
// First step of the chain: input gain, then a state-variable high-pass and low-pass per channel,
// each faded in and out by its own weight ramp. Cut-offs are set once per chunk while they stand
// still and every 32 samples (and at each chunk's end) while they move.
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
    void reset() noexcept { filters.reset(); }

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
                    slice[ch][i] *= ramps.inGain[start + i];
            return;
        }

        // The filters step as a local copy, out of the samples' reach as in stepFrames.
        if (numChannels == 2 && ! moving)
        {
            auto lanes = filters;
            processSettledStereo (lanes, slice, start, n);
            filters = lanes;
        }
        else
        {
            auto lanes = filters;
            for (int i = 0; i < n; ++i)
                processFrame<numChannels> (lanes, slice, start, i);
            filters = lanes;
        }
    }

    // The cut-off of a channel's high-pass or low-pass.
    float getHighPassCutoff (int channel) const noexcept { return filters.getCutoffFrequency (highPassLane (channel)); }
    float getLowPassCutoff (int channel) const noexcept { return filters.getCutoffFrequency (lowPassLane (channel)); }

private:
    // Lanes of the filters: the left and right high-pass, then the left and right low-pass.
    static size_t highPassLane (int channel) noexcept { return (size_t) channel; }
    static size_t lowPassLane (int channel) noexcept { return 2 + (size_t) channel; }

    void setCutoffs (TptLanes& lanes, float highPassHz, float lowPassHz) const noexcept
    {
        for (int c = 0; c < activeChannels; ++c)
        {
            setCutoff (lanes, highPassLane (c), highPassHz);
            setCutoff (lanes, lowPassLane (c), lowPassHz);
        }
    }

    // The tangent behind a cut-off is computed only when the cut-off really changes.
    void setCutoff (TptLanes& lanes, size_t lane, float frequency) const noexcept
    {
        const auto limited = limitCutoff (frequency, sampleRateF);
        if (! std::equal_to<float>() (limited, lanes.getCutoffFrequency (lane)))
            lanes.setCutoffFrequency (lane, limited);
    }

    // Frame i of the slice: the high-passes step on the input, the low-passes on the high-passes'
    // weighted output. While the cut-offs move, they follow their ramps every 32 samples and at
    // the chunk's last sample.
    template <int numChannels>
    void processFrame (TptLanes& lanes, float* const* slice, int start, int i) noexcept
    {
        const auto k = start + i;
        if (moving)
        {
            const auto count = filterUpdateCounter;
            filterUpdateCounter = count >= 31 ? 0 : count + 1;
            if (count == 0 || k == chunkLength - 1)
                setCutoffs (lanes, ramps.hpfFreq[k], ramps.lpfFreq[k]);
        }

        const auto highPasses = numChannels == 2 ? Mask4 { -1, -1, 0, 0 } : Mask4 { -1, 0, 0, 0 };
        const auto lowPasses = numChannels == 2 ? Mask4 { 0, 0, -1, -1 } : Mask4 { 0, 0, -1, 0 };
        const auto x = frameLanes<numChannels> (slice, i) * ramps.inGain[k];
        const auto y = x + (lanes.process (x, highPasses).highPass - x) * ramps.hpfOn[k];
        const auto lowPass = Lanes::highHalves (lanes.process (Lanes::lowHalves (y), lowPasses).lowPass);
        const auto out = y + (lowPass - y) * ramps.lpfOn[k];
        for (int ch = 0; ch < numChannels; ++ch)
            slice[ch][i] = out[ch];
    }

    // While the cut-offs stand still the four filters of a stereo stream step together, each
    // low-pass one sample behind the high-pass that feeds it: step i takes sample i into the
    // high-passes and the high-passes' weighted output of sample i - 1 into the low-passes.
    void processSettledStereo (TptLanes& lanes, float* const* slice, int start, int n) noexcept
    {
        const auto input = [&] (int i) { return frameLanes<2> (slice, i) * ramps.inGain[start + i]; };
        const auto weighted = [] (Float4 x, Float4 filtered, float on) { return x + (filtered - x) * on; };
        const auto emit = [&] (int i, Float4 y, Float4 lowPassLanes)
        {
            const auto out = weighted (y, Lanes::highHalves (lowPassLanes), ramps.lpfOn[start + i]);
            slice[0][i] = out[0];
            slice[1][i] = out[1];
        };

        auto x = input (0);
        auto y = weighted (x, lanes.process (x, Mask4 { -1, -1, 0, 0 }).highPass, ramps.hpfOn[start]);
        for (int i = 1; i < n; ++i)
        {
            x = input (i);
            const auto out = lanes.process (Lanes::lowPairs (x, y));
            emit (i - 1, y, out.lowPass);
            y = weighted (x, out.highPass, ramps.hpfOn[start + i]);
        }
        emit (n - 1, y, lanes.process (Lanes::lowHalves (y), Mask4 { 0, 0, -1, -1 }).lowPass);
    }

    TptLanes filters;
    int filterUpdateCounter = 0;
    Ramps ramps;
    float sampleRateF = 44100.0f;
    int chunkLength = 0;
    int activeChannels = 1;
    bool enabled = true;
    bool moving = false;
};
} // namespace Qorvane::dsp
