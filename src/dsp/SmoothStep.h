#pragma once

namespace Qorvane::dsp
{
// t limited to [0, 1], then t^2 (3 - 2 t).
inline float smoothStep01 (float t) noexcept
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace Qorvane::dsp
