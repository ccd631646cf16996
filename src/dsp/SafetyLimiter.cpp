/*
 * Decides per chunk whether the limiter runs, and resets its gains when it doesn't.
 */
#include "SafetyLimiter.h"

namespace Qorvane::dsp
{
void SafetyLimiter::startChunk (const float* limiterOn, int numSamples) noexcept
{
    active = std::abs (limiterOn[numSamples - 1] - limiterOn[0]) > 0.000001f || limiterOn[0] > 0.0001f;
    if (! active)
        resetGains();
}
} // namespace Qorvane::dsp
