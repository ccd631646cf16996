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

float Clamp::shapeKnee (float y, int kneeShape, float ceiling) noexcept
{
    if (kneeShape == hard)
        return std::clamp (y, -ceiling, ceiling);

    const auto knee = (kneeShape == soft ? 0.92f : 0.82f) * ceiling;
    const auto magnitude = std::abs (y);
    if (ceiling <= 1.0e-9f || magnitude <= knee)
        return y;

    const auto span = std::max (ceiling - knee, 1.0e-9f);
    return std::copysign (std::min (ceiling, knee + span * std::tanh ((magnitude - knee) / span)), y);
}

float Clamp::channelOutput (float x, float gain, const Controls& controls) const noexcept
{
    const auto y = x * gain;
    auto out = shapeKnee (y, shape, controls.shapeCeiling);
    if (shape < round && controls.gritMix != 0.0f)
        out += (shapeKnee (y, round, controls.shapeCeiling) - out) * controls.gritMix;
    return out;
}

void Clamp::noteGain (int channel, float gainUsed, float out, float in) noexcept
{
    lowest[channel] = std::min ({ lowest[channel], gainUsed, gainRatio (out, in) });
}

float Clamp::processMono (float x, const Controls& controls) noexcept
{
    stepGain (clampGainLinked, std::abs (x), controls.ceiling, controls.release);
    const auto out = channelOutput (x, clampGainLinked, controls);
    noteGain (0, clampGainLinked, out, x);
    return out;
}

void Clamp::processStereo (float& left, float& right, const Controls& controls, LinkPath path, float dualMono) noexcept
{
    const auto inL = left, inR = right;
    float gainL = 1.0f, gainR = 1.0f;

    if (path != LinkPath::dualMono)
    {
        stepGain (clampGainLinked, std::max (std::abs (inL), std::abs (inR)), controls.ceiling, controls.release);
        gainL = gainR = clampGainLinked;
        left = channelOutput (inL, clampGainLinked, controls);
        right = channelOutput (inR, clampGainLinked, controls);
    }

    if (path != LinkPath::linked)
    {
        stepGain (clampGainL, std::abs (inL), controls.ceiling, controls.release);
        stepGain (clampGainR, std::abs (inR), controls.ceiling, controls.release);
        const auto dualL = channelOutput (inL, clampGainL, controls);
        const auto dualR = channelOutput (inR, clampGainR, controls);

        if (path == LinkPath::dualMono)
        {
            left = dualL;
            right = dualR;
            gainL = clampGainL;
            gainR = clampGainR;
        }
        else
        {
            left += (dualL - left) * dualMono;
            right += (dualR - right) * dualMono;
            gainL = clampGainLinked + (clampGainL - clampGainLinked) * dualMono;
            gainR = clampGainLinked + (clampGainR - clampGainLinked) * dualMono;
        }
    }

    noteGain (0, gainL, left, inL);
    noteGain (1, gainR, right, inR);
}
} // namespace Qorvane::dsp
