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

    void resetGains() noexcept;
    void setShape (int newShape) noexcept { shape = newShape; }
    void handOverLinkMode (bool toDualMono) noexcept;
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    float processMono (float x, const Controls&) noexcept;
    void processStereo (float& left, float& right, const Controls&, LinkPath, float dualMono) noexcept;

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
} // namespace Qorvane::dsp
