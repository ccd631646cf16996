#pragma once

#include "GritDetector.h"
#include "GritGainComputer.h"
#include "PadeTanh.h"
#include "SmoothStep.h"
#include "StageControl.h"

#include <limits>

// grit: a biased (asymmetric) saturation, a compressor whose threshold follows the clamp
// ceiling, and a second saturation that grows as the signal nears that ceiling. Vintage first
// lifts quiet material a little.
class GritStage
{
public:
    void prepare (double sampleRate) noexcept;

    // Envelope to 0 and gain to 1: preparation, reset, the stage reset and silent chunks.
    void reset() noexcept;

    // Attack 2 ms (Modern) to 4 ms (Vintage), release 120 ms to 240 ms, from the chunk's mode ramp.
    void beginChunk (const float* modeMix, int numSamples) noexcept;

    // The shaping ceiling in dB as the gain computer reads it.
    static float ceilingDb (float ceilA) noexcept
    {
        return std::max (20.0f * std::log10 (std::max (ceilA, 0.000000000001f)), -100.0f);
    }

    // Lowest gain applied in the block, for the gain-reduction meter; both channels share it.
    float getLowestGain() const noexcept { return lowestGain; }
    void resetLowestGain() noexcept { lowestGain = 1.0f; }

    template <size_t numChannels>
    void process (float* samples, const StageControl& control, float ceilA, float ceilDb) noexcept
    {
        if (control.mix <= stageSilentMix)
            return;

        const auto m = control.mode;
        float input[numChannels], g1[numChannels];
        for (size_t ch = 0; ch < numChannels; ++ch)
            input[ch] = samples[ch];

        saturate<numChannels> (input, g1, m, ceilA);

        const auto envDb = detector.follow (GritDetector::level<numChannels> (g1), attackCoef, releaseCoef);
        const auto gr = GritGainComputer::reductionDb (envDb, ceilDb, m);
        const auto target = gr < 0.0f ? std::pow (10.0f, gr / 20.0f) : 1.0f;
        const auto c = target < gritGain ? attackCoef : releaseCoef;
        gritGain = c * gritGain + (1.0f - c) * target;

        const auto depth = 0.65f + 0.15f * m;
        const auto q = gritGain < 0.000001f ? -0.999999f : std::min (gritGain, 1.0f) - 1.0f;
        const auto gd = std::clamp (1.0f + q * depth, 0.000001f, 1.0f);
        lowestGain = std::min (lowestGain, std::clamp (1.0f + (gd - 1.0f) * control.mix, 0.000001f, 1.0f));

        const auto lo = 0.56234133f * ceilA;
        const auto hi = 1.1220185f * ceilA;
        const auto drive = 1.65f + 0.5f * m;
        const auto satAmount = 0.48f + 0.17f * m;
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto v = g1[ch] * gd;
            const auto s = smoothStep01 ((std::abs (v) - lo) / std::max (hi - lo, 1e-9f));
            const auto vSat = s > 0.0f ? v + (padeTanh (drive, v) - v) * (satAmount * s) : v;
            samples[ch] = input[ch] + (vSat - input[ch]) * control.mix;
        }
    }

private:
    // Steps 1 and 2: the Vintage lift and the biased saturation, per channel.
    template <size_t numChannels>
    static void saturate (const float* x, float* g1, float m, float ceilA) noexcept
    {
        const auto drive = 1.45f + 0.45f * m;
        const auto bias = 0.045f + 0.04f * m;
        const auto amount = 0.55f + 0.17f * m;
        const auto offset = padeCore (drive * bias);
        const auto divisor = std::max (drive, 0.25f);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto x1 = x[ch];
            if (m > 0.001f)
            {
                const auto r = std::abs (x[ch] / std::max (ceilA, 0.000001f));
                const auto s = smoothStep01 ((r - 0.55f) / 0.43f);
                x1 = x[ch] * (1.0f + 0.15f * m * (1.0f - s) * (1.0f - r * r));
            }

            const auto y = (padeCore (drive * (x1 + bias)) - offset) / divisor;
            g1[ch] = x1 + (y - x1) * amount;
        }
    }

    // exp(key), recomputed only when the key changes.
    struct ExpCache
    {
        float key = std::numeric_limits<float>::quiet_NaN();
        float value = 0.0f;

        float operator() (float newKey) noexcept
        {
            if (! (newKey == key))
            {
                key = newKey;
                value = std::exp (newKey);
            }
            return value;
        }
    };

    GritDetector detector;
    float gritGain = 1.0f;
    float lowestGain = 1.0f;
    float sampleRateF = 44100.0f;
    ExpCache gritAttackCache, gritReleaseCache;
    float attackCoef = 0.0f, releaseCoef = 0.0f;
};
