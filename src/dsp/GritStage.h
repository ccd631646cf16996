#pragma once

#include "GritDetector.h"
#include "GritGainComputer.h"
#include "PadeTanh.h"
#include "RampOrHeld.h"
#include "SmoothStep.h"
#include "StageControl.h"

#include <algorithm>
#include <array>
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

    // The clamp's shaping ceiling over a chunk: held, or a gain a sample while it moves.
    struct Ceiling
    {
        RampOrHeld gain { 1.0f };
        float heldDb = 0.0f;  // ceilingDb of the held gain

        float dbAt (int i) const noexcept { return gain.ramp != nullptr ? ceilingDb (gain.ramp[i]) : heldDb; }
    };

    // A sample whose mix is at or below the silent mix passes unchanged and leaves the envelope
    // and the gain where they are. The saturations run four samples at a time; the envelope and
    // the gain follow the samples one by one in between.
    template <size_t numChannels>
    void process (float* const* channels, int numSamples, const ChunkControl& control, const Ceiling& ceiling) noexcept
    {
        for (int start = 0; start < numSamples; start += scratchLength)
        {
            const auto n = std::min (scratchLength, numSamples - start);

            saturateAll<numChannels> (channels, start, n, control, ceiling);
            followEnvelope (start, n, control);
            computeTargets (start, n, control, ceiling);
            followGain (start, n, control);

            for (size_t ch = 0; ch < numChannels; ++ch)
                forEachQuad (n, [&] (int i, auto count)
                {
                    const auto k = start + i;
                    auto* x = channels[ch] + k;
                    const auto v = Lanes::load (saturatedValues[ch].data() + i, count) * Lanes::load (gainValues.data() + i, count);
                    const auto out = nearCeiling (Lanes::load (x, count), v, Lanes::load (control.mode + k, count),
                                                  Lanes::load (control.mix + k, count), ceiling.gain.at (k, count));
                    Lanes::store (x, out, count);
                });
        }
    }

private:
    // The mode's share of the saturation constants, lane by lane.
    struct ModeTerms
    {
        explicit ModeTerms (Float4 m) noexcept
            : lift (Lanes::splat (0.15f) * m),
              drive (Lanes::splat (1.45f) + Lanes::splat (0.45f) * m),
              bias (Lanes::splat (0.045f) + Lanes::splat (0.04f) * m),
              amount (Lanes::splat (0.55f) + Lanes::splat (0.17f) * m),
              offset (padeCore (drive * bias)),
              divisor (Lanes::max (drive, Lanes::splat (0.25f)))
        {
        }

        Float4 lift, drive, bias, amount, offset, divisor;
    };

    // Vintage (m above 0.001) lifts quiet material by up to 1 + 0.15 m; from 0.98 of the ceiling up
    // nothing is added.
    static Float4 lift (Float4 x, const ModeTerms& terms, Float4 ceilA) noexcept
    {
        const auto r = Lanes::abs (x / Lanes::max (ceilA, Lanes::splat (0.000001f)));
        const auto s = smoothStep01 ((r - Lanes::splat (0.55f)) / Lanes::splat (0.43f));
        const auto one = Lanes::splat (1.0f);
        return x * (one + terms.lift * (one - s) * (one - r * r));
    }

    // The biased saturation; subtracting the offset keeps silence at 0.
    static Float4 saturate (Float4 x1, const ModeTerms& terms) noexcept
    {
        const auto y = (padeCore (terms.drive * (x1 + terms.bias)) - terms.offset) / terms.divisor;
        return x1 + (y - x1) * terms.amount;
    }

    // The biased saturation (after Vintage's lift) of frames start .. start + n - 1 into the
    // scratch, and the detector's level of each frame. While the mode stands still over the
    // frames its terms are worked out once.
    template <size_t numChannels>
    void saturateAll (float* const* channels, int start, int n, const ChunkControl& control, const Ceiling& ceiling) noexcept
    {
        const auto* mode = control.mode + start;
        const auto steady = std::all_of (mode, mode + n, [first = mode[0]] (float m) { return m == first; });
        const ModeTerms steadyTerms (Lanes::splat (mode[0]));

        for (size_t ch = 0; ch < numChannels; ++ch)
            forEachQuad (n, [&] (int i, auto count)
            {
                const auto k = start + i;
                const auto m = Lanes::load (mode + i, count);
                const auto terms = steady ? steadyTerms : ModeTerms (m);
                const auto x = Lanes::load (channels[ch] + k, count);
                const auto lifts = m > Lanes::splat (0.001f);
                const auto lifted = Lanes::any (lifts) ? Lanes::select (lifts, lift (x, terms, ceiling.gain.at (k, count)), x) : x;
                Lanes::store (saturatedValues[ch].data() + i, saturate (lifted, terms), count);
            });

        forEachQuad (n, [&] (int i, auto count)
        {
            const auto left = Lanes::load (saturatedValues[0].data() + i, count);
            const auto right = Lanes::load (saturatedValues[numChannels - 1].data() + i, count);
            Lanes::store (levelValues.data() + i, GritDetector::level<numChannels> (left, right), count);
        });
    }

    // The envelope over frames start .. start + n - 1 (i = 0 .. n - 1 in the scratch).
    void followEnvelope (int start, int n, const ChunkControl& control) noexcept
    {
        auto follower = detector;  // a local copy stays in a register across the loop
        for (int i = 0; i < n; ++i)
            if (control.mix[start + i] > stageSilentMix)
                envelopeValues[(size_t) i] = follower.follow (levelValues[(size_t) i], attackCoef, releaseCoef);
        detector = follower;
    }

    // The gain computer's targets, four frames at a time.
    void computeTargets (int start, int n, const ChunkControl& control, const Ceiling& ceiling) noexcept
    {
        forEachQuad (n, [&] (int i, auto count)
        {
            const auto k = start + i;
            const auto envelope = Lanes::load (envelopeValues.data() + i, count);
            const auto m = Lanes::load (control.mode + k, count);
            auto target = Lanes::splat (1.0f);
            if (ceiling.gain.ramp != nullptr || ! gainComputer.allBelowKnee (envelope, ceiling.heldDb, m[0])
                || Lanes::any (m != m[0]))
            {
                Float4 ceilDb {};
                for (int lane = 0; lane < (int) count; ++lane)
                    ceilDb[lane] = ceiling.dbAt (k + lane);
                target = GritGainComputer::targetGains (envelope, ceilDb, m);
            }
            Lanes::store (targetValues.data() + i, target, count);
        });
    }

    // The gain's one-pole step toward each target, then, four frames at a time, the gain applied
    // to each saturated frame and the lowest gain for the meter.
    void followGain (int start, int n, const ChunkControl& control) noexcept
    {
        auto followed = gritGain;
        for (int i = 0; i < n; ++i)
        {
            if (control.mix[start + i] <= stageSilentMix)
                continue;
            const auto target = targetValues[(size_t) i];
            const auto c = target < followed ? attackCoef : releaseCoef;
            followed = c * followed + (1.0f - c) * target;
            gainValues[(size_t) i] = followed;
        }
        gritGain = followed;

        auto lowest = Lanes::splat (lowestGain);
        forEachQuad (n, [&] (int i, auto count)
        {
            const auto k = start + i;
            const auto gain = Lanes::load (gainValues.data() + i, count);
            const auto mix = Lanes::load (control.mix + k, count);
            const auto one = Lanes::splat (1.0f), floor = Lanes::splat (0.000001f);
            const auto q = Lanes::select (gain < floor, Lanes::splat (-0.999999f), Lanes::min (gain, one) - one);
            const auto depth = Lanes::splat (0.65f) + Lanes::splat (0.15f) * Lanes::load (control.mode + k, count);
            const auto gd = Lanes::clamp (one + q * depth, floor, one);
            Lanes::store (gainValues.data() + i, gd, count);

            const auto audible = (mix > Lanes::splat (stageSilentMix)) & Lanes::firstLanes (count);
            lowest = Lanes::min (lowest, Lanes::select (audible, Lanes::clamp (one + (gd - one) * mix, floor, one), one));
        });
        lowestGain = Lanes::minOfLanes (lowest);
    }

    // The second saturation, growing from 0.56 to 1.12 of the ceiling, then the mix.
    static Float4 nearCeiling (Float4 x, Float4 v, Float4 m, Float4 mix, Float4 ceilA) noexcept
    {
        const auto lo = Lanes::splat (0.56234133f) * ceilA;
        const auto span = Lanes::max (Lanes::splat (1.1220185f) * ceilA - lo, Lanes::splat (1e-9f));
        const auto s = smoothStep01 ((Lanes::abs (v) - lo) / span);
        const auto amount = (Lanes::splat (0.48f) + Lanes::splat (0.17f) * m) * s;
        const auto drive = Lanes::splat (1.65f) + Lanes::splat (0.5f) * m;
        const auto vSat = Lanes::select (s > Float4 {}, v + (padeTanh (drive, v) - v) * amount, v);
        return Lanes::select (mix <= Lanes::splat (stageSilentMix), x, x + (vSat - x) * mix);
    }

    static constexpr int scratchLength = 128;
    std::array<float, scratchLength> saturatedValues[2] {}, levelValues {}, envelopeValues {}, targetValues {}, gainValues {};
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
