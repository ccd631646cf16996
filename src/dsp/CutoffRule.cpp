/*
 * Turns raw filter settings into switches and cut-offs held within a range set by the sample rate.
 */
#include "CutoffRule.h"

#include <algorithm>
#include <cmath>

namespace Qorvane::dsp
{
float limitCutoff (float frequency, float sampleRate) noexcept
{
    const auto upper = std::max (0.49f * sampleRate, 1.0f);
    // At 44100 Hz the range is 10 to 21609 Hz; at 10 Hz both limits are 4.9.
    const auto lower = std::min (upper, 10.0f);
    return frequency < lower ? lower : std::min (frequency, upper);
}

InputCutoffs inputCutoffs (float inputHpf, float inputLpf, float sampleRate) noexcept
{
    // Rounding comes before the test, so 9.6 switches the high-pass on at 10 while 9.4 becomes 0,
    // off.
    auto hpf = std::round (inputHpf);
    hpf = hpf > 20000.0f ? 20000.0f : (hpf < 10.0f ? 0.0f : hpf);
    auto lpf = std::round (inputLpf);
    lpf = lpf < 10.0f ? 10.0f : (lpf > 20000.0f ? 20001.0f : lpf);

    InputCutoffs cutoffs;
    cutoffs.highPassOn = hpf >= 10.0f;
    cutoffs.lowPassOn = lpf < 20001.0f;
    cutoffs.highPassHz = limitCutoff (cutoffs.highPassOn ? hpf : 10.0f, sampleRate);
    cutoffs.lowPassHz = limitCutoff (cutoffs.lowPassOn ? lpf : 20000.0f, sampleRate);
    return cutoffs;
}
} // namespace Qorvane::dsp
