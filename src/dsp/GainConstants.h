#pragma once

namespace Qorvane::dsp
{
inline constexpr float ceilingShapingTrim = 0.9998849f;  // -0.001 dB
inline constexpr float ceilingClampTrim = 0.99426007f;   // -0.05 dB
inline constexpr float limiterThreshold = 0.99884939f;   // -0.01 dB
} // namespace Qorvane::dsp
