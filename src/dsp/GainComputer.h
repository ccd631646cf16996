#pragma once

#include <algorithm>
#include <cmath>

namespace Qorvane::dsp
{
// One step of a peak gain computer: instant attack down to the gain that puts `level` at
// `ceiling`, one-pole release with coefficient `release` back toward 1.
inline void stepGain (float& gain, float level, float ceiling, float release) noexcept
{
    const auto target = level > ceiling ? ceiling / std::max (level, 1.0e-20f) : 1.0f;
    gain = target < gain ? target : release * gain + (1.0f - release) * target;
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

// How far a stage lowered a sample, for the gain-reduction meter: |out / in| in [0.000001, 1].
inline float gainRatio (float out, float in) noexcept
{
    const auto magnitude = std::abs (in);
    if (magnitude <= 1.0e-20f || std::abs (out) >= magnitude)  // also spares the division at unity
        return 1.0f;
    return std::clamp (std::abs (out / in), 0.000001f, 1.0f);
}

} // namespace Qorvane::dsp
