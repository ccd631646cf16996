#include "SafetyLimiter.h"

#include "GainConstants.h"

namespace Qorvane::dsp
{
namespace
{
float clip (float y) noexcept
{
    return std::clamp (y, -limiterClip, limiterClip);
}
} // namespace

void SafetyLimiter::resetGains() noexcept
{
    limiterGainL = limiterGainR = limiterGainLinked = 1.0f;
}

void SafetyLimiter::handOverLinkMode (bool toDualMono) noexcept
{
    if (toDualMono)
        limiterGainL = limiterGainR = limiterGainLinked;
    else
        limiterGainLinked = std::min (limiterGainL, limiterGainR);
}

void SafetyLimiter::startChunk (const float* limiterOn, int numSamples) noexcept
{
    active = std::abs (limiterOn[numSamples - 1] - limiterOn[0]) > 0.000001f || limiterOn[0] > 0.0001f;
    if (! active)
        resetGains();
}

// The fade is written so that it is exact at both ends: with the limiter fully on the output is
// the limited sample itself, not v plus a difference rounded at the level of a hot v.
float SafetyLimiter::finish (int channel, float v, float limited, float on) noexcept
{
    const auto out = limited * on + v * (1.0f - on);
    lowest[channel] = std::min (lowest[channel], gainRatio (out, v));
    return out;
}

float SafetyLimiter::processMono (float v, float on, float release) noexcept
{
    if (! active || on <= 0.0001f)
        return v;

    stepGain (limiterGainL, std::abs (v), limiterThreshold, release);
    return finish (0, v, clip (limiterGainL * v), on);
}

void SafetyLimiter::processStereo (float& left, float& right, float on, float release, LinkPath path, float dualMono) noexcept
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
