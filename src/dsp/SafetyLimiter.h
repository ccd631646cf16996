#pragma once

#include "GainComputer.h"

namespace Qorvane::dsp
{
// The last step of the chain: keeps the output below full scale whatever the output gain adds.
// Instant attack, release by mode (Safe 150 ms, Aggro 10 ms), faded in and out by the limiterOn
// ramp, linked or dual mono like the clamp. A hard clip just above the threshold is the backstop.
class SafetyLimiter
{
public:
    void resetGains() noexcept;
    void handOverLinkMode (bool toDualMono) noexcept;
    void startBlock() noexcept { lowest[0] = lowest[1] = 1.0f; }
    float lowestGain (int channel) const noexcept { return lowest[channel]; }

    // Chunk preparation: the limiter runs in a chunk while its on ramp moves or stands above 0.
    void startChunk (const float* limiterOn, int numSamples) noexcept;
    bool isActive() const noexcept { return active; }

    float processMono (float v, float on, float release) noexcept;
    void processStereo (float& left, float& right, float on, float release, LinkPath, float dualMono) noexcept;

    float limiterGainL = 1.0f;
    float limiterGainR = 1.0f;
    float limiterGainLinked = 1.0f;

private:
    float finish (int channel, float v, float limited, float on) noexcept;

    bool active = false;
    float lowest[2] { 1.0f, 1.0f };
};
} // namespace Qorvane::dsp
