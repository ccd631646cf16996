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

// A sample's channels laid out for four filter lanes: left and right in lanes 0 and 1 and again
// in lanes 2 and 3. A mono stream leaves the right lanes at 0, so their filters stay clean.
using LaneFrame = std::array<float, 4>;

template <size_t numChannels>
LaneFrame loadLanes (const float* samples) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);
    const auto right = numChannels > 1 ? samples[1] : 0.0f;
    return { samples[0], right, samples[0], right };
}

// Lanes 0 and 1 of a step, repeated in lanes 2 and 3 for the next section in series.
inline LaneFrame lowLanes (const LaneFrame& y) noexcept
{
    return { y[0], y[1], y[0], y[1] };
}

// A stage's step on one frame: nothing at or below the silent mix; otherwise `wet` turns the
// frame's lanes into the stage's output (channel ch in lane ch) and the mix blends it over the
// dry samples.
template <size_t numChannels, typename WetStep>
void mixStageInto (float* samples, float mix, WetStep&& wet) noexcept
{
    if (mix <= stageSilentMix)
        return;

    const auto x = loadLanes<numChannels> (samples);
    const LaneFrame out = wet (x);
    for (size_t ch = 0; ch < numChannels; ++ch)
        samples[ch] = x[ch] + (out[ch] - x[ch]) * mix;
}
} // namespace Qorvane::dsp
