#pragma once

#include "GainComputer.h"

namespace Qorvane::dsp
{
// The main limiter: a gain computer with instant attack and a set release pulls the level just
// below the ceiling, then a shaper bounds the rest by a hard clip or one of two soft knees.
// In stereo the gain is linked (one gain from the louder channel) or dual mono.
class Clamp
{
public:
    enum Shape { hard = 0, soft = 1, round = 2 };

    // Per-sample inputs: the gain computer's ceiling, the shaper's ceiling, the release
    // coefficient and the grit mix that pulls the shaper toward the round knee.
    struct Controls
    {
        float ceiling = 1.0f;
        float shapeCeiling = 1.0f;
        float release = 0.0f;
        float gritMix = 0.0f;
    };

    void resetGains() noexcept { clampGainLinked = clampGainL = clampGainR = 1.0f; }
    void setShape (int newShape) noexcept { shape = newShape; }
    // Whether grit's mix pulls this knee toward the round one.
    bool gritPullsKnee() const noexcept { return shape < round; }
    void handOverLinkMode (bool toDualMono) noexcept { handOverLinkGains (clampGainLinked, clampGainL, clampGainR, toDualMono); }
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    float processMono (float x, const Controls&) noexcept;
    void processStereo (float& left, float& right, const Controls&, LinkPath, float dualMono) noexcept;

    // The largest sample magnitude at which a step leaves samples, gains and meters exactly as
    // they are (below the gain computer's ceiling and the lowest knee), or -1 if there is none.
    // Mono runs the linked gain.
    float restingLevel (float ceiling, float shapeCeiling, float release, LinkPath path) const noexcept
    {
        if (! linkGainsRest (clampGainLinked, clampGainL, clampGainR, release, path))
            return -1.0f;
        return std::min (ceiling, 0.82f * shapeCeiling);
    }

    static float shapeKnee (float y, int shape, float ceiling) noexcept;

    float clampGainLinked = 1.0f;
    float clampGainL = 1.0f;
    float clampGainR = 1.0f;

private:
    float channelOutput (float x, float gain, const Controls&) const noexcept;
    void noteGain (int channel, float gainUsed, float out, float in) noexcept;

    int shape = hard;
    float lowest[2] { 1.0f, 1.0f };
};

inline float Clamp::shapeKnee (float y, int kneeShape, float ceiling) noexcept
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

inline float Clamp::channelOutput (float x, float gain, const Controls& controls) const noexcept
{
    const auto y = x * gain;
    auto out = shapeKnee (y, shape, controls.shapeCeiling);
    if (gritPullsKnee() && controls.gritMix != 0.0f)
        out += (shapeKnee (y, round, controls.shapeCeiling) - out) * controls.gritMix;
    return out;
}

inline void Clamp::noteGain (int channel, float gainUsed, float out, float in) noexcept
{
    lowest[channel] = std::min ({ lowest[channel], gainUsed, gainRatio (out, in) });
}

inline float Clamp::processMono (float x, const Controls& controls) noexcept
{
    stepGain (clampGainLinked, std::abs (x), controls.ceiling, controls.release);
    const auto out = channelOutput (x, clampGainLinked, controls);
    noteGain (0, clampGainLinked, out, x);
    return out;
}

inline void Clamp::processStereo (float& left, float& right, const Controls& controls, LinkPath path, float dualMono) noexcept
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
