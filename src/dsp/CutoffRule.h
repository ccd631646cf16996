#pragma once

namespace Qorvane::dsp
{
// The input filters' switches and cut-offs for a pair of filter settings. A filter that is off
// keeps a resting cut-off: 10 Hz for the high-pass, 20000 Hz for the low-pass.
struct InputCutoffs
{
    bool highPassOn = false;
    bool lowPassOn = false;
    float highPassHz = 10.0f;
    float lowPassHz = 20000.0f;
};

InputCutoffs inputCutoffs (float inputHpf, float inputLpf, float sampleRate) noexcept;

// Keeps a cut-off inside [min (10, fMax), fMax] with fMax = max (0.49 * sampleRate, 1).
float limitCutoff (float frequency, float sampleRate) noexcept;
} // namespace Qorvane::dsp
