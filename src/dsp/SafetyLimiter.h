#pragma once

#include "CharacterStage.h"
#include "GainConstants.h"
#include "LinkedGains.h"

namespace Qorvane::dsp
{
// The last step of the chain: the output gain, then a limiter that keeps the output within its
// threshold, just below full scale, whatever the output gain adds. Instant attack, release by
// mode (Safe 150 ms, Aggro 10 ms), faded in and out by the limiterOn ramp, linked or dual mono
// like the clamp.
class SafetyLimiter
{
public:
    // What the limiter reads over a slice: the output gain, its on ramp, its release coefficient
    // and the clamp's dualMono ramp.
    struct Controls
    {
        const float* outGain;
        const float* on;
        RampOrHeld release;
        const float* dualMono;

        Controls from (int start) const noexcept { return { outGain + start, on + start, release.from (start), dualMono + start }; }
    };

    void resetGains() noexcept { limiterGain.reset(); }
    void handOverLinkMode (bool toDualMono) noexcept { limiterGain.handOver (toDualMono); }
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    // Chunk preparation: the limiter runs in a chunk while its on ramp moves or stands above 0;
    // otherwise its gains rest at 1.
    void startChunk (const float* limiterOn, int numSamples) noexcept
    {
        active = rampMoves (limiterOn, numSamples) || limiterOn[0] > 0.0001f;
        if (! active)
            resetGains();
    }

    // A slice in place. A mono stream runs the left gain.
    template <int numChannels>
    void process (float* const* slice, int n, const Controls& controls, LinkPath path) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < n; ++i)
                slice[ch][i] *= controls.outGain[i];

        if constexpr (numChannels == 1)
            path = LinkPath::dualMono;
        if (passesUnchanged<numChannels> (slice, n, controls, path))
            return;

        const auto* on = controls.on;
        follower.follow<numChannels> (limiterGain, slice, n, RampOrHeld (limiterThreshold), controls.release, path,
                                      [on] (int i) { return on[i] > stageSilentMix; });
        for (int ch = 0; ch < numChannels; ++ch)
            limitChannel (ch, slice[ch], n, controls, path);
    }

    LinkedGains limiterGain;

private:
    // Whether the limiter would leave the slice, its gains and its meter exactly as they are:
    // it is out for the chunk, or fully on with a still release, resting gains and every sample
    // within the threshold.
    template <int numChannels>
    bool passesUnchanged (const float* const* slice, int n, const Controls& c, LinkPath path) const noexcept
    {
        if (! active)
            return true;
        if (c.release.moves() || ! standsAt (c.on, n, 1.0f))
            return false;
        return limiterGain.rest (c.release.held, path) && allWithin<numChannels> (slice, n, limiterThreshold);
    }

    // The gain times the sample, held within the threshold: the gain alone puts the sample at the
    // threshold only up to rounding.
    static Float4 limited (Float4 gain, Float4 v) noexcept
    {
        return Lanes::clamp (gain * v, Lanes::splat (-limiterThreshold), Lanes::splat (limiterThreshold));
    }

    // Four samples of a channel at a time. The fade by the on ramp is exact at both ends: fully
    // on, the output is the limited sample itself.
    void limitChannel (int ch, float* samples, int n, const Controls& c, LinkPath path) noexcept
    {
        auto lowestLanes = Lanes::splat (lowest[ch]);
        forEachFour (n, [&] (int i, auto count)
        {
            const auto v = Lanes::load (samples + i, count);
            const auto on = Lanes::load (c.on + i, count);
            const auto steps = (on > Lanes::splat (stageSilentMix)) & Lanes::firstLanes (count);

            auto y = limited (path == LinkPath::dualMono ? follower.ownAt (ch, i, count) : follower.linkedAt (i, count), v);
            if (path == LinkPath::blended)
                y += (limited (follower.ownAt (ch, i, count), v) - y) * Lanes::load (c.dualMono + i, count);
            const auto out = y * on + v * (Lanes::splat (1.0f) - on);

            lowestLanes = Lanes::min (lowestLanes, Lanes::select (steps, gainRatio (out, v), Lanes::splat (1.0f)));
            Lanes::store (samples + i, Lanes::select (steps, out, v), count);
        });
        lowest[ch] = std::min (lowest[ch], Lanes::minOfLanes (lowestLanes));
    }

    GainFollower follower;
    bool active = false;
    float lowest[2] { 1.0f, 1.0f };
};
} // namespace Qorvane::dsp
