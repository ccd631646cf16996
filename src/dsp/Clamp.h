#pragma once

#include "FloatLanes.h"
#include "GainComputer.h"
#include "PreciseTanh.h"
#include "RampOrHeld.h"

#include <algorithm>
#include <array>

namespace Qorvane::dsp
{
// The main limiter: a gain computer with instant attack and a set release pulls the level just
// below the ceiling, then a shaper bounds the rest by a hard clip or one of two soft knees.
// In stereo the gain is linked (one gain from the louder channel) or dual mono.
class Clamp
{
public:
    enum Shape { hard = 0, soft = 1, round = 2 };

    // What the clamp reads over a chunk: the gain computer's ceiling, the shaper's ceiling, the
    // release coefficient and the grit mix that pulls the shaper toward the round knee.
    struct Controls
    {
        RampOrHeld ceiling, shapeCeiling, release, gritMix;
    };

    void resetGains() noexcept { clampGainLinked = clampGainL = clampGainR = 1.0f; }
    void setShape (int newShape) noexcept { shape = newShape; }
    // Whether grit's mix pulls this knee toward the round one.
    bool gritPullsKnee() const noexcept { return shape < round; }
    void handOverLinkMode (bool toDualMono) noexcept { handOverLinkGains (clampGainLinked, clampGainL, clampGainR, toDualMono); }
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    // A chunk in place (channels[numChannels - 1] is the last channel). A stereo chunk runs the
    // gain computers that path names; on the blended path dualMono (one value a sample) blends
    // their outputs. Mono runs the linked gain.
    template <int numChannels>
    void process (float* const* channels, int numSamples, const Controls&, LinkPath path, const float* dualMono) noexcept;

    // One sample of a mono stream.
    float processMono (float x, const Controls& controls) noexcept
    {
        float* const channel[] { &x };
        process<1> (channel, 1, controls, LinkPath::linked, nullptr);
        return x;
    }

    // The largest sample magnitude at which a step leaves samples, gains and meters exactly as
    // they are (below the gain computer's ceiling and the lowest knee), or -1 if there is none.
    // Mono runs the linked gain.
    float restingLevel (float ceiling, float shapeCeiling, float release, LinkPath path) const noexcept
    {
        if (! linkGainsRest (clampGainLinked, clampGainL, clampGainR, release, path))
            return -1.0f;
        return std::min (ceiling, 0.82f * shapeCeiling);
    }

    // The shaper, lane by lane: a hard clip at the ceiling, or above the knee (0.92 or 0.82 of the
    // ceiling) a tanh curve that reaches the ceiling only in the limit. preciseTanh is within one
    // unit in the last place of the true tanh.
    static Float4 shapeKnee (Float4 y, int shape, Float4 ceiling) noexcept;
    static float shapeKnee (float y, int kneeShape, float ceiling) noexcept
    {
        return shapeKnee (Lanes::splat (y), kneeShape, Lanes::splat (ceiling))[0];
    }

    float clampGainLinked = 1.0f;
    float clampGainL = 1.0f;
    float clampGainR = 1.0f;

private:
    // Rows of the scratch: the gain of each gain computer at every frame of a sub-block.
    enum GainRow { linkedRow, leftRow, rightRow, numGainRows };

    template <int numChannels>
    void findTargets (const float* const* channels, int start, int n, const RampOrHeld& ceiling, LinkPath) noexcept;
    template <size_t numGains>
    void followTargets (const std::array<GainRow, numGains>& rows, int start, int n, const RampOrHeld& release) noexcept;
    void shapeChannel (int channel, float* samples, int start, int n, const Controls&, LinkPath, const float* dualMono) noexcept;
    Float4 channelOutput (Float4 x, Float4 gain, Float4 shapeCeiling, Float4 gritMix) const noexcept;
    float& gainState (GainRow row) noexcept { return row == linkedRow ? clampGainLinked : (row == leftRow ? clampGainL : clampGainR); }

    static constexpr int scratchLength = 128;
    std::array<std::array<float, scratchLength>, numGainRows> gains {};
    int shape = hard;
    float lowest[2] { 1.0f, 1.0f };
};

inline Float4 Clamp::shapeKnee (Float4 y, int kneeShape, Float4 ceiling) noexcept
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

// The gain times the sample, shaped; grit's mix pulls the result toward the round knee.
inline Float4 Clamp::channelOutput (Float4 x, Float4 gain, Float4 shapeCeiling, Float4 gritMix) const noexcept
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

// Each sub-block in three passes: the gain computers' targets four frames at a time, their
// gains frame by frame, then the outputs and meters four samples of a channel at a time.
template <int numChannels>
void Clamp::process (float* const* channels, int numSamples, const Controls& controls, LinkPath path, const float* dualMono) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);
    if constexpr (numChannels == 1)
        path = LinkPath::linked;

    for (int start = 0; start < numSamples; start += scratchLength)
    {
        const auto n = std::min (scratchLength, numSamples - start);
        findTargets<numChannels> (channels, start, n, controls.ceiling, path);

        if (path == LinkPath::linked)
            followTargets<1> ({ linkedRow }, start, n, controls.release);
        else if (path == LinkPath::dualMono)
            followTargets<2> ({ leftRow, rightRow }, start, n, controls.release);
        else
            followTargets<3> ({ linkedRow, leftRow, rightRow }, start, n, controls.release);

        for (int ch = 0; ch < numChannels; ++ch)
            shapeChannel (ch, channels[ch], start, n, controls, path, dualMono);
    }
}

// The linked level is the louder channel's magnitude; dual mono reads each channel's own.
template <int numChannels>
void Clamp::findTargets (const float* const* channels, int start, int n, const RampOrHeld& ceiling, LinkPath path) noexcept
{
    forEachQuad (n, [&] (int i, auto count)
    {
        const auto k = start + i;
        const auto ceilings = ceiling.at (k, count);
        const auto left = Lanes::abs (Lanes::load (channels[0] + k, count));
        const auto right = Lanes::abs (Lanes::load (channels[numChannels - 1] + k, count));

        if (path != LinkPath::dualMono)
            Lanes::store (gains[linkedRow].data() + i, targetGain (numChannels == 1 ? left : Lanes::max (left, right), ceilings), count);
        if (path != LinkPath::linked)
        {
            Lanes::store (gains[leftRow].data() + i, targetGain (left, ceilings), count);
            Lanes::store (gains[rightRow].data() + i, targetGain (right, ceilings), count);
        }
    });
}

// The recursion, in place over the targets; the gain computers step side by side.
template <size_t numGains>
void Clamp::followTargets (const std::array<GainRow, numGains>& rows, int start, int n, const RampOrHeld& release) noexcept
{
    std::array<float, numGains> g;
    for (size_t j = 0; j < numGains; ++j)
        g[j] = gainState (rows[j]);

    for (int i = 0; i < n; ++i)
    {
        const auto r = release.at (start + i);
        for (size_t j = 0; j < numGains; ++j)
        {
            auto& value = gains[rows[j]][(size_t) i];
            value = g[j] = followTarget (g[j], value, r);
        }
    }

    for (size_t j = 0; j < numGains; ++j)
        gainState (rows[j]) = g[j];
}

// The meter keeps the lowest of the gains used and of the ratios out / in.
inline void Clamp::shapeChannel (int channel, float* samples, int start, int n, const Controls& controls,
                                 LinkPath path, const float* dualMono) noexcept
{
    const auto* linkedGains = gains[linkedRow].data();
    const auto* ownGains = gains[channel == 0 ? leftRow : rightRow].data();
    auto lowestLanes = Lanes::splat (lowest[channel]);

    forEachQuad (n, [&] (int i, auto count)
    {
        const auto k = start + i;
        const auto x = Lanes::load (samples + k, count);
        const auto shapeCeilings = controls.shapeCeiling.at (k, count);
        const auto gritMix = controls.gritMix.at (k, count);

        auto gainUsed = Lanes::load ((path == LinkPath::dualMono ? ownGains : linkedGains) + i, count);
        auto out = channelOutput (x, gainUsed, shapeCeilings, gritMix);
        if (path == LinkPath::blended)
        {
            const auto ownGain = Lanes::load (ownGains + i, count);
            const auto blend = Lanes::load (dualMono + k, count);
            out += (channelOutput (x, ownGain, shapeCeilings, gritMix) - out) * blend;
            gainUsed += (ownGain - gainUsed) * blend;
        }

        const auto one = Lanes::splat (1.0f);
        const auto valid = Lanes::firstLanes (count);
        lowestLanes = Lanes::min (lowestLanes, Lanes::select (valid, gainUsed, one));
        lowestLanes = Lanes::min (lowestLanes, Lanes::select (valid, gainRatio (out, x), one));
        Lanes::store (samples + k, out, count);
    });

    for (int lane = 0; lane < 4; ++lane)
        lowest[channel] = std::min (lowest[channel], lowestLanes[lane]);
}
} // namespace Qorvane::dsp
