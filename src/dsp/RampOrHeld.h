#pragma once

#include "FloatLanes.h"

namespace Qorvane::dsp
{
// A control over a chunk: its ramp, one value a sample, while it moves, or one value held for
// the whole chunk.
struct RampOrHeld
{
    RampOrHeld (float heldValue) noexcept : held (heldValue) {}
    RampOrHeld (const float* rampValues) noexcept : ramp (rampValues) {}

    bool moves() const noexcept { return ramp != nullptr; }
    RampOrHeld from (int start) const noexcept { return moves() ? RampOrHeld (ramp + start) : *this; }

    float at (int i) const noexcept { return moves() ? ramp[i] : held; }

    // Samples i to i + count - 1 in the first lanes.
    template <typename Count>
    Float4 at (int i, Count count) const noexcept
    {
        return moves() ? Lanes::load (ramp + i, count) : Lanes::splat (held);
    }

    float held = 0.0f;
    const float* ramp = nullptr;
};
} // namespace Qorvane::dsp
