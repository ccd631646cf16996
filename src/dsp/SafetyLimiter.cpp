#include "SafetyLimiter.h"

namespace Qorvane::dsp
{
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
} // namespace Qorvane::dsp
