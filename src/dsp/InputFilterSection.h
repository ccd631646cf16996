#pragma once

#include "TptFilter.h"

namespace Qorvane::dsp
{
// First step of the chain: input gain, then a state-variable high-pass and low-pass per channel,
// each faded in and out by its own weight ramp. Cut-offs are set once per chunk while they stand
// still and every 32 samples (and at each chunk's end) while they move.
class InputFilterSection
{
public:
    struct Ramps
    {
        const float* inGain = nullptr;
        const float* hpfFreq = nullptr;
        const float* lpfFreq = nullptr;
        const float* hpfOn = nullptr;
        const float* lpfOn = nullptr;
    };

    void prepare (double sampleRate, int blockSize, float highPassHz, float lowPassHz);
    void reset() noexcept;

    // Chunk preparation. `enabled` is false while the section is out of the chain.
    void startChunk (const Ramps& chunkRamps, int numSamples, int numChannels, bool enabled, bool moving) noexcept;

    // Input gain and filters for sample i of the chunk, in place on one frame of numChannels samples.
    template <int numChannels>
    void process (int i, float* frame) noexcept
    {
        for (int c = 0; c < numChannels; ++c)
            frame[c] *= ramps.inGain[i];

        if (! enabled)
            return;

        if (moving)
        {
            const auto count = filterUpdateCounter;
            filterUpdateCounter = count >= 31 ? 0 : count + 1;
            if (count == 0 || i == chunkLength - 1)
                setCutoffs (ramps.hpfFreq[i], ramps.lpfFreq[i]);
        }

        const auto hpfOn = ramps.hpfOn[i], lpfOn = ramps.lpfOn[i];
        for (int c = 0; c < numChannels; ++c)
        {
            const auto x = frame[c];
            const auto y = x + (inputHighPass[c].processSample (x).highPass - x) * hpfOn;
            frame[c] = y + (inputLowPass[c].processSample (y).lowPass - y) * lpfOn;
        }
    }

    // Whether this chunk may run through processSettledStereo instead of the per-sample step.
    bool isSettledStereo() const noexcept { return enabled && ! moving && activeChannels == 2; }

    // The per-sample step over a whole stereo chunk while the cut-offs stand still: the four
    // filters step together in one vector, each low-pass one sample behind the high-pass that
    // feeds it. Every filter does exactly the arithmetic of the per-sample step.
    void processSettledStereo (float* left, float* right, int numSamples) noexcept;

    int filterUpdateCounter = 0;
    TptFilter inputHighPass[2];
    TptFilter inputLowPass[2];

private:
    void setCutoffs (float highPassHz, float lowPassHz) noexcept;
    void setCutoff (TptFilter& filter, float frequency) noexcept;

    Ramps ramps;
    float sampleRateF = 44100.0f;
    int chunkLength = 0;
    int activeChannels = 1;
    bool enabled = true;
    bool moving = false;
};
} // namespace Qorvane::dsp
