#pragma once

#include "GainComputer.h"
#include "GainConstants.h"

namespace Qorvane::dsp
{
// The last step of the chain: keeps the output below full scale whatever the output gain adds.
// Instant attack, release by mode (Safe 150 ms, Aggro 10 ms), faded in and out by the limiterOn
// ramp, linked or dual mono like the clamp. A hard clip just above the threshold is the backstop.
class SafetyLimiter
{
public:
    void resetGains() noexcept { limiterGainL = limiterGainR = limiterGainLinked = 1.0f; }
    void handOverLinkMode (bool toDualMono) noexcept { handOverLinkGains (limiterGainLinked, limiterGainL, limiterGainR, toDualMono); }
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    // Chunk preparation: the limiter runs in a chunk while its on ramp moves or stands above 0.
    void startChunk (const float* limiterOn, int numSamples) noexcept;
    bool isActive() const noexcept { return active; }

    // The largest sample magnitude at which a step fully on leaves samples, gains and meters
    // exactly as they are, or -1 if there is none. Mono runs the left gain.
    float restingLevel (float release, LinkPath path) const noexcept
    {
        return linkGainsRest (limiterGainLinked, limiterGainL, limiterGainR, release, path) ? limiterThreshold : -1.0f;
    }

    float processMono (float v, float on, float release) noexcept;
    void processStereo (float& left, float& right, float on, float release, LinkPath, float dualMono) noexcept;

    float limiterGainL = 1.0f;
    float limiterGainR = 1.0f;
    float limiterGainLinked = 1.0f;

private:
    static float clip (float y) noexcept { return std::clamp (y, -limiterClip, limiterClip); }
    float finish (int channel, float v, float limited, float on) noexcept;

    bool active = false;
    float lowest[2] { 1.0f, 1.0f };
};

// The fade is written so that it is exact at both ends: with the limiter fully on the output is
// the limited sample itself, not v plus a difference rounded at the level of a hot v.
inline float SafetyLimiter::finish (int channel, float v, float limited, float on) noexcept
{
    const auto out = limited * on + v * (1.0f - on);
    lowest[channel] = std::min (lowest[channel], gainRatio (out, v));
    return out;
}

inline float SafetyLimiter::processMono (float v, float on, float release) noexcept
{
    if (! active || on <= 0.0001f)
        return v;

    stepGain (limiterGainL, std::abs (v), limiterThreshold, release);
    return finish (0, v, clip (limiterGainL * v), on);
}

inline void SafetyLimiter::processStereo (float& left, float& right, float on, float release, LinkPath path, float dualMono) noexcept
{
    if (! active || on <= 0.0001f)
        return;

    float limitedL = 0.0f, limitedR = 0.0f;

    if (path != LinkPath::dualMono)
    {
        stepGain (limiterGainLinked, std::max (std::abs (left), std::abs (right)), limiterThreshold, release);
        limitedL = clip (limiterGainLinked * left);
        limitedR = clip (limiterGainLinked * right);
    }

    if (path != LinkPath::linked)
    {
        stepGain (limiterGainL, std::abs (left), limiterThreshold, release);
        stepGain (limiterGainR, std::abs (right), limiterThreshold, release);
        const auto dualL = clip (limiterGainL * left);
        const auto dualR = clip (limiterGainR * right);
        limitedL = path == LinkPath::dualMono ? dualL : limitedL + (dualL - limitedL) * dualMono;
        limitedR = path == LinkPath::dualMono ? dualR : limitedR + (dualR - limitedR) * dualMono;
    }

    left = finish (0, left, limitedL, on);
    right = finish (1, right, limitedR, on);
}
} // namespace Qorvane::dsp
