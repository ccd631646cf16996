#pragma once

#include "FloatLanes.h"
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

// Defined here so that the chain's builds (baseline and AVX2) each take it in.
inline void InputFilterSection::processSettledStereo (float* left, float* right, int numSamples) noexcept
{
    // Lanes: left high-pass, right high-pass, left low-pass, right low-pass.
    TptFilter* filters[] { &inputHighPass[0], &inputHighPass[1], &inputLowPass[0], &inputLowPass[1] };
    const auto gather = [&filters] (float TptFilter::*member)
    {
        return Float4 { filters[0]->*member, filters[1]->*member, filters[2]->*member, filters[3]->*member };
    };
    const auto g = gather (&TptFilter::g), h = gather (&TptFilter::h), k = gather (&TptFilter::gPlusR2);
    auto s1 = gather (&TptFilter::s1), s2 = gather (&TptFilter::s2);

    // Lanes 0 and 1 from one register, 2 and 3 from the other.
    const auto keepLanes = [] (Float4& target, Float4 low, Float4 high) { target = __builtin_shufflevector (low, high, 0, 1, 6, 7); };

    Float4 yHP, yLP;
    const auto step = [&] (Float4 x)
    {
        yHP = h * (x - s1 * k - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
    };

    // The high-passes' first step leaves the low-passes untouched; they take the first filtered
    // sample on the next step.
    auto yL = left[0] * ramps.inGain[0], yR = right[0] * ramps.inGain[0];
    {
        const auto before1 = s1, before2 = s2;
        step (Float4 { yL, yR, 0.0f, 0.0f });
        keepLanes (s1, s1, before1);
        keepLanes (s2, s2, before2);
        yL = yL + (yHP[0] - yL) * ramps.hpfOn[0];
        yR = yR + (yHP[1] - yR) * ramps.hpfOn[0];
    }

    for (int i = 1; i < numSamples; ++i)
    {
        const auto xL = left[i] * ramps.inGain[i], xR = right[i] * ramps.inGain[i];
        step (Float4 { xL, xR, yL, yR });
        left[i - 1] = yL + (yLP[2] - yL) * ramps.lpfOn[i - 1];
        right[i - 1] = yR + (yLP[3] - yR) * ramps.lpfOn[i - 1];
        yL = xL + (yHP[0] - xL) * ramps.hpfOn[i];
        yR = xR + (yHP[1] - xR) * ramps.hpfOn[i];
    }

    // The low-passes' last step leaves the high-passes untouched.
    {
        const auto before1 = s1, before2 = s2;
        step (Float4 { 0.0f, 0.0f, yL, yR });
        keepLanes (s1, before1, s1);
        keepLanes (s2, before2, s2);
        const auto last = numSamples - 1;
        left[last] = yL + (yLP[2] - yL) * ramps.lpfOn[last];
        right[last] = yR + (yLP[3] - yR) * ramps.lpfOn[last];
    }

    for (size_t lane = 0; lane < 4; ++lane)
    {
        filters[lane]->s1 = s1[lane];
        filters[lane]->s2 = s2[lane];
    }
}
} // namespace Qorvane::dsp
