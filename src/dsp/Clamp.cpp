#include "Clamp.h"

namespace Qorvane::dsp
{
void Clamp::resetGains() noexcept
{
    clampGainLinked = clampGainL = clampGainR = 1.0f;
}

// The gain in use carries over: dual mono starts from the linked gain, linked from the lower
// of the two channel gains.
void Clamp::handOverLinkMode (bool toDualMono) noexcept
{
    if (toDualMono)
        clampGainL = clampGainR = clampGainLinked;
    else
        clampGainLinked = std::min (clampGainL, clampGainR);
}
} // namespace Qorvane::dsp
