#pragma once

namespace Qorvane::dsp
{
// The rational saturation shared by the stages: w limited to [-3, 3], then
// w (27 + w^2) / (27 + 9 w^2).
inline float padeCore (float w) noexcept
{
    w = w < -3.0f ? -3.0f : (w > 3.0f ? 3.0f : w);
    const auto w2 = w * w;
    return w * (27.0f + w2) / (27.0f + 9.0f * w2);
}

inline float padeTanh (float drive, float x) noexcept
{
    return padeCore (drive * x) / drive;
}
} // namespace Qorvane::dsp
