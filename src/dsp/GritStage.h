#pragma once

#include "GritDetector.h"
#include "GritGainComputer.h"
#include "PadeTanh.h"
#include "SmoothStep.h"
#include "StageControl.h"

#include <limits>

namespace Qorvane::dsp
{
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
        if (! (m == terms.mode))
            terms = ModeTerms (m);

        float input[numChannels], g1[numChannels];
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            input[ch] = samples[ch];
            g1[ch] = saturate (lift (input[ch], m, ceilA));
        }

        const auto envelope = detector.follow (GritDetector::level<numChannels> (g1), attackCoef, releaseCoef);
        const auto target = gainComputer.targetGain (envelope, ceilDb, m);
        const auto c = target < gritGain ? attackCoef : releaseCoef;
        gritGain = c * gritGain + (1.0f - c) * target;

        const auto q = gritGain < 0.000001f ? -0.999999f : std::min (gritGain, 1.0f) - 1.0f;
        const auto gd = std::clamp (1.0f + q * terms.depth, 0.000001f, 1.0f);
        lowestGain = std::min (lowestGain, std::clamp (1.0f + (gd - 1.0f) * control.mix, 0.000001f, 1.0f));

        const auto lo = 0.56234133f * ceilA;
        const auto span = std::max (1.1220185f * ceilA - lo, 1e-9f);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto v = g1[ch] * gd;
            const auto s = smoothStep01 ((std::abs (v) - lo) / span);
            const auto vSat = s > 0.0f ? v + (padeTanh (terms.ceilingDrive, v) - v) * (terms.ceilingAmount * s) : v;
            samples[ch] = input[ch] + (vSat - input[ch]) * control.mix;
        }
    }

private:
    // The mode's share of every constant, recomputed only when the mode blend changes.
    struct ModeTerms
    {
        ModeTerms() = default;
        explicit ModeTerms (float m) noexcept
            : mode (m),
              lift (0.15f * m),
              drive (1.45f + 0.45f * m),
              bias (0.045f + 0.04f * m),
              amount (0.55f + 0.17f * m),
              offset (padeCore (drive * bias)),
              divisor (std::max (drive, 0.25f)),
              depth (0.65f + 0.15f * m),
              ceilingDrive (1.65f + 0.5f * m),
              ceilingAmount (0.48f + 0.17f * m)
        {
        }

        float mode = std::numeric_limits<float>::quiet_NaN();
        float lift = 0, drive = 0, bias = 0, amount = 0, offset = 0, divisor = 1, depth = 0, ceilingDrive = 1, ceilingAmount = 0;
    };

    // Vintage lifts quiet material by up to 1 + 0.15 m; from 0.98 of the ceiling up nothing is added.
    float lift (float x, float m, float ceilA) const noexcept
    {
        if (! (m > 0.001f))
            return x;
        const auto r = std::abs (x / std::max (ceilA, 0.000001f));
        const auto s = smoothStep01 ((r - 0.55f) / 0.43f);
        return x * (1.0f + terms.lift * (1.0f - s) * (1.0f - r * r));
    }

    // The biased saturation; subtracting the offset keeps silence at 0.
    float saturate (float x1) const noexcept
    {
        const auto y = (padeCore (terms.drive * (x1 + terms.bias)) - terms.offset) / terms.divisor;
        return x1 + (y - x1) * terms.amount;
    }

    ModeTerms terms;
    GritDetector detector;
    GritGainComputer gainComputer;
    float gritGain = 1.0f;
    float lowestGain = 1.0f;
    float sampleRateF = 44100.0f;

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

    ExpCache gritAttackCache, gritReleaseCache;
    float attackCoef = 0.0f, releaseCoef = 0.0f;
};
} // namespace Qorvane::dsp
