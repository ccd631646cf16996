#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace Qorvane::dsp
{
// What a character stage reads for one sample: its own mix ramp value and the mode blend
// (0 Modern .. 1 Vintage). vintageActive says whether the Vintage path has to run at all.
struct StageControl
{
    float mix = 0.0f;
    float mode = 0.0f;
    bool vintageActive = false;
};

namespace ModeBlend
{
// The mode ramp moves in this chunk when its smoother counts or the chunk's ends differ.
inline bool isMoving (bool smootherCounting, const float* modeMix, int numSamples) noexcept
{
    return smootherCounting
        || (numSamples >= 2 && std::abs (modeMix[numSamples - 1] - modeMix[0]) > 0.000001f);
}

inline bool vintageActive (float mode, bool moving) noexcept
{
    return mode > 0.00001f || moving;
}
} // namespace ModeBlend

// A stage whose mix is at or below this does not run for the sample: its memory holds still.
constexpr float stageSilentMix = 0.0001f;

// Both channels of a sample side by side; a mono stream leaves the second at 0 so that the
// second channel's filters keep a clean state.
using StageFrame = std::array<float, 2>;

template <size_t numChannels>
StageFrame loadFrame (const float* samples) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);
    return { samples[0], numChannels > 1 ? samples[1] : 0.0f };
}
} // namespace Qorvane::dsp
