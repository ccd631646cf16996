#pragma once

#include "RampOrHeld.h"
#include "SliceDrivers.h"

namespace Qorvane::dsp
{
// Which gain computers of a linked-or-dual-mono stage run in a chunk: linked only, dual mono
// only, or both, blended by the dualMono ramp while it moves or rests in between.
enum class LinkPath
{
    linked,
    dualMono,
    blended
};

inline LinkPath linkPathFor (const float* dualMono, int numSamples) noexcept
{
    if (rampMoves (dualMono, numSamples))
        return LinkPath::blended;
    if (dualMono[0] <= 0.0001f)
        return LinkPath::linked;
    if (dualMono[0] >= 0.9999f)
        return LinkPath::dualMono;
    return LinkPath::blended;
}

// What a peak gain computer aims for: the gain that puts level at ceiling when it is above,
// else 1. T is a float or, lane by lane, a Float4.
template <typename T>
T targetGain (T level, T ceiling) noexcept
{
    return Lanes::select (level > ceiling, ceiling / Lanes::max (level, T {} + 1.0e-20f), T {} + 1.0f);
}

// How far a stage lowered a sample, for the gain-reduction meter: |out / in| in [0.000001, 1],
// and 1 for an input of 1e-20 or less.
template <typename T>
T gainRatio (T out, T in) noexcept
{
    const auto one = T {} + 1.0f;
    return Lanes::select (Lanes::abs (in) <= 1.0e-20f, one, Lanes::clamp (Lanes::abs (out / in), T {} + 0.000001f, one));
}

// The gain states of a peak gain computer that runs linked (one gain from the louder channel)
// or dual mono (one gain per channel), as the clamp and the safety limiter do. Each gain drops
// at once to its target and releases toward it as a one-pole curve.
struct LinkedGains
{
    float linked = 1.0f, left = 1.0f, right = 1.0f;

    void reset() noexcept { linked = left = right = 1.0f; }

    // The gain in use carries over a link change: dual mono starts from the linked gain, linked
    // from the lower of the two channel gains.
    void handOver (bool toDualMono) noexcept
    {
        if (toDualMono)
            left = right = linked;
        else
            linked = std::min (left, right);
    }

    // Whether the gains this path uses stay exactly where they are for levels within the
    // ceiling and leave such samples and the meter untouched: they rest at 1, the release holds
    // them there (r + (1 - r) is exactly 1 for r in [0.5, 1]) and no blend of the two paths can
    // turn a -0 into +0.
    bool rest (float release, LinkPath path) const noexcept
    {
        const auto linkedRests = path == LinkPath::dualMono || linked == 1.0f;
        const auto dualRests = path == LinkPath::linked || (left == 1.0f && right == 1.0f);
        return path != LinkPath::blended && linkedRests && dualRests && release >= 0.5f && release <= 1.0f;
    }
};

// Steps LinkedGains over a slice and keeps the gain of every frame for the stage's output: the
// targets four frames at a time from the sample magnitudes, then each gain frame by frame. A
// frame for which steps (i) is false leaves every gain as it is. A mono stream runs the linked
// path (the linked gain) or the dual-mono path (the left gain alone).
class GainFollower
{
public:
    template <int numChannels, typename Steps>
    void follow (LinkedGains& gains, const float* const* slice, int n, const RampOrHeld& ceiling,
                 const RampOrHeld& release, LinkPath path, Steps&& steps) noexcept
    {
        const auto linkedRuns = path != LinkPath::dualMono, dualRuns = path != LinkPath::linked;
        forEachFour (n, [&] (int i, auto count)
        {
            const auto level = [&] (int ch) { return Lanes::abs (Lanes::load (slice[ch] + i, count)); };
            const auto c = ceiling.at (i, count);
            if (linkedRuns)
                Lanes::store (linkedGains.data() + i, targetGain (numChannels == 1 ? level (0) : Lanes::max (level (0), level (1)), c), count);
            if (dualRuns)
                for (int ch = 0; ch < numChannels; ++ch)
                    Lanes::store (ownGains[ch].data() + i, targetGain (level (ch), c), count);
        });

        if (path == LinkPath::linked)
            followFrames<true, false> (gains, n, release, steps);
        else if (path == LinkPath::dualMono)
            followFrames<false, numChannels == 2> (gains, n, release, steps);
        else
            followFrames<true, true> (gains, n, release, steps);
    }

    // The gains of frames i .. i + count - 1: the linked gain, and channel ch's own gain.
    template <typename Count>
    Float4 linkedAt (int i, Count count) const noexcept { return Lanes::load (linkedGains.data() + i, count); }
    template <typename Count>
    Float4 ownAt (int ch, int i, Count count) const noexcept { return Lanes::load (ownGains[ch].data() + i, count); }

private:
    static float followTarget (float gain, float target, float release) noexcept
    {
        return target < gain ? target : release * gain + (1.0f - release) * target;
    }

    // The gains side by side, in place over their targets: the linked one, the left one (always
    // but on the linked path) and the right one.
    template <bool linkedRuns, bool rightRuns, typename Steps>
    void followFrames (LinkedGains& gains, int n, const RampOrHeld& release, Steps&& steps) noexcept
    {
        auto linked = gains.linked, left = gains.left, right = gains.right;
        for (int i = 0; i < n; ++i)
        {
            if (! steps (i))
                continue;
            const auto r = release.at (i);
            const auto k = (size_t) i;
            if constexpr (linkedRuns)
                linkedGains[k] = linked = followTarget (linked, linkedGains[k], r);
            if constexpr (! linkedRuns || rightRuns)
                ownGains[0][k] = left = followTarget (left, ownGains[0][k], r);
            if constexpr (rightRuns)
                ownGains[1][k] = right = followTarget (right, ownGains[1][k], r);
        }
        gains = { linked, left, right };
    }

    PerFrame<float> linkedGains;
    PerFrame<float> ownGains[2];
};
} // namespace Qorvane::dsp
