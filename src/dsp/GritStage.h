#pragma once

#include "CharacterStage.h"
#include "Curves.h"
#include "GritGainComputer.h"
#include "RampOrHeld.h"
#include "ValueCache.h"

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

        Ceiling from (int start) const noexcept { return { gain.from (start), heldDb }; }
        float dbAt (int i) const noexcept { return gain.moves() ? ceilingDb (gain.ramp[i]) : heldDb; }
    };

    // A frame whose mix is at or below the silent mix passes unchanged and leaves the envelope
    // and the gain where they are. The detector and the gain computer serve both channels.
    template <int numChannels>
    void process (float* const* slice, int n, const StageRamps& ramps, const Ceiling& ceiling) noexcept
    {
        saturate<numChannels> (slice, n, ramps, ceiling);
        follow<true> (envelopes, gritEnv, n, ramps);
        computeTargets (n, ramps, ceiling);
        follow<false> (gains, gritGain, n, ramps);
        applyGain<numChannels> (slice, n, ramps, ceiling);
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
    static Float4 lift (Float4 x, Float4 m, const ModeTerms& terms, Float4 ceilA) noexcept
    {
        const auto lifts = m > Lanes::splat (0.001f);
        if (! Lanes::any (lifts))
            return x;
        const auto r = Lanes::abs (x / Lanes::max (ceilA, Lanes::splat (0.000001f)));
        const auto s = smoothStep01 ((r - Lanes::splat (0.55f)) / Lanes::splat (0.43f));
        const auto one = Lanes::splat (1.0f);
        return Lanes::select (lifts, x * (one + terms.lift * (one - s) * (one - r * r)), x);
    }

    // The biased saturation; subtracting the offset keeps silence at 0.
    static Float4 biasedSaturation (Float4 x1, const ModeTerms& terms) noexcept
    {
        const auto y = (padeCore (terms.drive * (x1 + terms.bias)) - terms.offset) / terms.divisor;
        return x1 + (y - x1) * terms.amount;
    }

    // The detector's level of a frame: mostly the louder channel, a little of the mid signal.
    template <int numChannels>
    static Float4 detectorLevel (Float4 left, Float4 right) noexcept
    {
        const auto floor = Lanes::splat (1e-12f);
        if constexpr (numChannels == 1)
            return Lanes::max (Lanes::abs (left), floor);
        else
            return Lanes::max (Lanes::splat (0.85f) * Lanes::max (Lanes::abs (left), Lanes::abs (right))
                                   + Lanes::splat (0.15f) * Lanes::abs ((left + right) / Lanes::splat (2.0f)),
                               floor);
    }

    // The saturation (after Vintage's lift) of every frame, and the detector's level. While the
    // mode stands still over the slice its terms are worked out once.
    template <int numChannels>
    void saturate (const float* const* slice, int n, const StageRamps& ramps, const Ceiling& ceiling) noexcept
    {
        const auto steady = std::all_of (ramps.mode, ramps.mode + n, [first = ramps.mode[0]] (float m) { return m == first; });
        const ModeTerms steadyTerms (Lanes::splat (ramps.mode[0]));

        forEachFour (n, [&] (int i, auto count)
        {
            const auto m = Lanes::load (ramps.mode + i, count);
            const auto terms = steady ? steadyTerms : ModeTerms (m);
            const auto ceilA = ceiling.gain.at (i, count);
            Float4 g1[2];
            for (int ch = 0; ch < numChannels; ++ch)
            {
                g1[ch] = biasedSaturation (lift (Lanes::load (slice[ch] + i, count), m, terms, ceilA), terms);
                Lanes::store (saturated[ch].data() + i, g1[ch], count);
            }
            Lanes::store (envelopes.data() + i, detectorLevel<numChannels> (g1[0], g1[numChannels - 1]), count);
        });
    }

    // A one-pole step frame by frame, in place over the values, where the mix is audible: the
    // attack coefficient toward a higher value (the envelope) or toward a lower one (the gain),
    // the release coefficient otherwise.
    template <bool attacksRising>
    void follow (PerFrame<float>& values, float& state, int n, const StageRamps& ramps) const noexcept
    {
        auto s = state;
        for (int i = 0; i < n; ++i)
        {
            if (ramps.mix[i] <= stageSilentMix)
                continue;
            auto& value = values[(size_t) i];
            const auto c = (attacksRising ? s < value : value < s) ? attackCoef : releaseCoef;
            value = s = c * s + (1.0f - c) * value;
        }
        state = s;
    }

    // The gain computer's targets, four frames at a time; below the knee's foot simply 1.
    void computeTargets (int n, const StageRamps& ramps, const Ceiling& ceiling) noexcept
    {
        forEachFour (n, [&] (int i, auto count)
        {
            const auto envelope = Lanes::load (envelopes.data() + i, count);
            const auto m = Lanes::load (ramps.mode + i, count);
            auto target = Lanes::splat (1.0f);
            if (ceiling.gain.moves() || ! gainComputer.allBelowKnee (envelope, ceiling.heldDb, m[0]) || Lanes::any (m != m[0]))
            {
                Float4 ceilDb {};
                for (int lane = 0; lane < (int) count; ++lane)
                    ceilDb[lane] = ceiling.dbAt (i + lane);
                target = GritGainComputer::targetGains (envelope, ceilDb, m);
            }
            Lanes::store (gains.data() + i, target, count);
        });
    }

    // The gain at its depth on both channels, the meter, the saturation near the ceiling and
    // the mix, four frames at a time.
    template <int numChannels>
    void applyGain (float* const* slice, int n, const StageRamps& ramps, const Ceiling& ceiling) noexcept
    {
        auto lowest = Lanes::splat (lowestGain);
        forEachFour (n, [&] (int i, auto count)
        {
            const auto m = Lanes::load (ramps.mode + i, count), mix = Lanes::load (ramps.mix + i, count);
            const auto gd = appliedGain (Lanes::load (gains.data() + i, count), m);
            const auto audible = (mix > Lanes::splat (stageSilentMix)) & Lanes::firstLanes (count);
            const auto one = Lanes::splat (1.0f);
            lowest = Lanes::min (lowest, Lanes::select (audible, Lanes::clamp (one + (gd - one) * mix, Lanes::splat (0.000001f), one), one));

            const auto ceilA = ceiling.gain.at (i, count);
            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto* samples = slice[ch] + i;
                const auto x = Lanes::load (samples, count);
                const auto v = Lanes::load (saturated[ch].data() + i, count) * gd;
                Lanes::store (samples, mixIn (x, nearCeiling (v, m, ceilA), mix), count);
            }
        });
        lowestGain = Lanes::minOfLanes (lowest);
    }

    // The compressor acts at 0.65 (Modern) to 0.8 (Vintage) of its depth.
    static Float4 appliedGain (Float4 gain, Float4 m) noexcept
    {
        const auto one = Lanes::splat (1.0f), floor = Lanes::splat (0.000001f);
        const auto q = Lanes::select (gain < floor, Lanes::splat (-0.999999f), Lanes::min (gain, one) - one);
        const auto depth = Lanes::splat (0.65f) + Lanes::splat (0.15f) * m;
        return Lanes::clamp (one + q * depth, floor, one);
    }

    // The second saturation, growing from 0.56 to 1.12 of the ceiling.
    static Float4 nearCeiling (Float4 v, Float4 m, Float4 ceilA) noexcept
    {
        const auto lo = Lanes::splat (0.56234133f) * ceilA;
        const auto span = Lanes::max (Lanes::splat (1.1220185f) * ceilA - lo, Lanes::splat (1e-9f));
        const auto s = smoothStep01 ((Lanes::abs (v) - lo) / span);
        const auto amount = (Lanes::splat (0.48f) + Lanes::splat (0.17f) * m) * s;
        const auto drive = Lanes::splat (1.65f) + Lanes::splat (0.5f) * m;
        return Lanes::select (s > Float4 {}, v + (padeTanh (drive, v) - v) * amount, v);
    }

    // Per frame: the saturated samples, the levels becoming envelopes, the targets becoming gains.
    PerFrame<float> saturated[2], envelopes, gains;
    GritGainComputer gainComputer;
    float gritEnv = 0.0f;
    float gritGain = 1.0f;
    float lowestGain = 1.0f;
    float sampleRateF = 44100.0f;
    ValueCache<float> gritAttackCache, gritReleaseCache;
    float attackCoef = 0.0f, releaseCoef = 0.0f;
};
} // namespace Qorvane::dsp
