#pragma once

#include "LinkedGains.h"
#include "PreciseMath.h"

namespace Qorvane::dsp
{
// The main limiter: a peak gain computer with instant attack and a set release pulls the level
// just below the ceiling, then a shaper bounds the rest by a hard clip or one of two soft knees.
// In stereo the gain is linked (one gain from the louder channel) or dual mono.
class Clamp
{
public:
    enum Shape { hard = 0, soft = 1, round = 2 };

    // What the clamp reads over a slice: the gain computer's ceiling, the shaper's ceiling, the
    // release coefficient, the grit mix that pulls the shaper toward the round knee, and the
    // dualMono ramp that blends the two link paths.
    struct Controls
    {
        RampOrHeld ceiling, shapeCeiling, release;
        const float* gritMix;
        const float* dualMono;

        Controls from (int start) const noexcept
        {
            return { ceiling.from (start), shapeCeiling.from (start), release.from (start), gritMix + start, dualMono + start };
        }
    };

    void resetGains() noexcept { clampGain.reset(); }
    void setShape (int newShape) noexcept { shape = newShape; }
    void handOverLinkMode (bool toDualMono) noexcept { clampGain.handOver (toDualMono); }
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    // A slice in place. A mono stream runs the linked gain.
    template <int numChannels>
    void process (float* const* slice, int n, const Controls& controls, LinkPath path) noexcept
    {
        if constexpr (numChannels == 1)
            path = LinkPath::linked;
        if (passesUnchanged<numChannels> (slice, n, controls, path))
            return;

        follower.follow<numChannels> (clampGain, slice, n, controls.ceiling, controls.release, path, [] (int) { return true; });
        for (int ch = 0; ch < numChannels; ++ch)
            shapeChannel (ch, slice[ch], n, controls, path);
    }

    // The shaper, lane by lane: a hard clip at the ceiling, or above the knee (0.92 or 0.82 of the
    // ceiling) a tanh curve that reaches the ceiling only in the limit.
    static Float4 shapeKnee (Float4 y, int kneeShape, Float4 ceiling) noexcept
    {
        if (kneeShape == hard)
            return Lanes::clamp (y, -ceiling, ceiling);

        const auto knee = (kneeShape == soft ? 0.92f : 0.82f) * ceiling;
        const auto magnitude = Lanes::abs (y);
        const auto bends = ~((ceiling <= 1.0e-9f) | (magnitude <= knee));
        if (! Lanes::any (bends))
            return y;

        const auto span = Lanes::max (ceiling - knee, Lanes::splat (1.0e-9f));
        const auto bent = Lanes::min (ceiling, knee + span * preciseTanh ((magnitude - knee) / span));
        return Lanes::select (bends, Lanes::copySign (bent, y), y);
    }

    LinkedGains clampGain;

private:
    bool gritPullsKnee() const noexcept { return shape < round; }

    // Whether the clamp would leave the slice, its gains and its meter exactly as they are: the
    // ceilings and the release stand still, grit does not pull the knee, the gains in use rest
    // and every sample stays within the ceiling and below the lowest knee.
    template <int numChannels>
    bool passesUnchanged (const float* const* slice, int n, const Controls& c, LinkPath path) const noexcept
    {
        if (c.ceiling.moves() || c.shapeCeiling.moves() || c.release.moves())
            return false;
        if (gritPullsKnee() && ! standsAt (c.gritMix, n, 0.0f))
            return false;
        return clampGain.rest (c.release.held, path) && allWithin<numChannels> (slice, n, std::min (c.ceiling.held, 0.82f * c.shapeCeiling.held));
    }

    // The gain times the sample, shaped; grit's mix pulls the result toward the round knee.
    Float4 channelOutput (Float4 x, Float4 gain, Float4 shapeCeiling, Float4 gritMix) const noexcept
    {
        const auto y = x * gain;
        auto out = shapeKnee (y, shape, shapeCeiling);
        if (gritPullsKnee())
        {
            const auto pulled = gritMix != 0.0f;
            if (Lanes::any (pulled))
                out = Lanes::select (pulled, out + (shapeKnee (y, round, shapeCeiling) - out) * gritMix, out);
        }
        return out;
    }

    // Four samples of a channel at a time; the meter keeps the lowest of the gains used and of
    // the ratios out / in.
    void shapeChannel (int ch, float* samples, int n, const Controls& c, LinkPath path) noexcept
    {
        auto lowestLanes = Lanes::splat (lowest[ch]);
        forEachFour (n, [&] (int i, auto count)
        {
            const auto x = Lanes::load (samples + i, count);
            const auto shapeCeiling = c.shapeCeiling.at (i, count);
            const auto gritMix = Lanes::load (c.gritMix + i, count);

            auto gainUsed = path == LinkPath::dualMono ? follower.ownAt (ch, i, count) : follower.linkedAt (i, count);
            auto out = channelOutput (x, gainUsed, shapeCeiling, gritMix);
            if (path == LinkPath::blended)
            {
                const auto ownGain = follower.ownAt (ch, i, count);
                const auto blend = Lanes::load (c.dualMono + i, count);
                out += (channelOutput (x, ownGain, shapeCeiling, gritMix) - out) * blend;
                gainUsed += (ownGain - gainUsed) * blend;
            }

            const auto one = Lanes::splat (1.0f);
            const auto valid = Lanes::firstLanes (count);
            lowestLanes = Lanes::min (lowestLanes, Lanes::select (valid, gainUsed, one));
            lowestLanes = Lanes::min (lowestLanes, Lanes::select (valid, gainRatio (out, x), one));
            Lanes::store (samples + i, out, count);
        });
        lowest[ch] = std::min (lowest[ch], Lanes::minOfLanes (lowestLanes));
    }

    GainFollower follower;
    int shape = hard;
    float lowest[2] { 1.0f, 1.0f };
};
} // namespace Qorvane::dsp
