#pragma once

#include "FloatLanes.h"

#include <algorithm>
#include <cmath>

namespace Qorvane::dsp
{
// What a peak gain computer aims for: the gain that puts `level` at `ceiling` when it is above,
// else 1. T is a float or, lane by lane, a Float4.
template <typename T>
T targetGain (T level, T ceiling) noexcept
{
    return Lanes::select (level > ceiling, ceiling / Lanes::max (level, T {} + 1.0e-20f), T {} + 1.0f);
}

// A peak gain computer's gain after one step toward `target`: instant attack down to it,
// one-pole release with coefficient `release` back up.
inline float followTarget (float gain, float target, float release) noexcept
{
    return target < gain ? target : release * gain + (1.0f - release) * target;
}

inline void stepGain (float& gain, float level, float ceiling, float release) noexcept
{
    gain = followTarget (gain, targetGain (level, ceiling), release);
}

// Which stereo gain computers a chunk runs: linked only, dual mono only, or both blended by the
// dualMono ramp (while it moves or rests in between).
enum class LinkPath
{
    linked,
    dualMono,
    blended
};

inline LinkPath linkPathFor (const float* dualMono, int numSamples) noexcept
{
    if (std::abs (dualMono[numSamples - 1] - dualMono[0]) > 0.000001f)
        return LinkPath::blended;
    if (dualMono[0] <= 0.0001f)
        return LinkPath::linked;
    if (dualMono[0] >= 0.9999f)
        return LinkPath::dualMono;
    return LinkPath::blended;
}
// A linked-or-dual-mono gain computer's gains on a link change: the gain in use carries over,
// dual mono starts from the linked gain, linked from the lower of the two channel gains.
inline void handOverLinkGains (float& linked, float& left, float& right, bool toDualMono) noexcept
{
    if (toDualMono)
        left = right = linked;
    else
        linked = std::min (left, right);
}

// Whether a linked-or-dual-mono gain computer on this path leaves samples, gains and meters
// exactly as they are for samples that stay within its ceiling: the gains it uses rest at 1, the
// release holds them there (r + (1 - r) is exactly 1 for r in [0.5, 1]) and no blend of the two
// paths turns a -0 into +0.
inline bool linkGainsRest (float linked, float left, float right, float release, LinkPath path) noexcept
{
    const auto linkedRests = path == LinkPath::dualMono || linked == 1.0f;
    const auto dualRests = path == LinkPath::linked || (left == 1.0f && right == 1.0f);
    return path != LinkPath::blended && linkedRests && dualRests && release >= 0.5f && release <= 1.0f;
}

// How far a stage lowered a sample, for the gain-reduction meter: |out / in| in [0.000001, 1],
// and 1 for an input of 1e-20 or less. T is a float or, lane by lane, a Float4.
template <typename T>
T gainRatio (T out, T in) noexcept
{
    const auto one = T {} + 1.0f;
    return Lanes::select (Lanes::abs (in) <= 1.0e-20f, one, Lanes::clamp (Lanes::abs (out / in), T {} + 0.000001f, one));
}

} // namespace Qorvane::dsp
