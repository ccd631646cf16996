#pragma once

#include "FloatLanes.h"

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

// Above this mode value the Vintage path runs.
constexpr float vintageFloor = 0.00001f;

inline bool vintageActive (float mode, bool moving) noexcept
{
    return mode > vintageFloor || moving;
}
} // namespace ModeBlend

// A stage whose mix is at or below this does not run for the sample: its memory holds still.
constexpr float stageSilentMix = 0.0001f;

// What a character stage reads over a chunk: its own mix ramp and the mode blend ramp, one value
// a sample, and whether the mode moves anywhere in the chunk.
struct ChunkControl
{
    const float* mix = nullptr;
    const float* mode = nullptr;
    bool modeMoving = false;

    // ModeBlend::vintageActive for four consecutive samples' mode values.
    Mask4 vintageActive (Float4 modeLanes) const noexcept { return vintageActive (modeLanes, movingLanes()); }

    // The same with movingLanes() worked out once for a whole pass.
    static Mask4 vintageActive (Float4 modeLanes, Mask4 moving) noexcept { return (modeLanes > Lanes::splat (ModeBlend::vintageFloor)) | moving; }
    Mask4 movingLanes() const noexcept
    {
        const auto lane = modeMoving ? -1 : 0;
        return Mask4 { lane, lane, lane, lane };
    }
};

// A sample's channels laid out for four filter lanes: left and right in lanes 0 and 1 and again
// in lanes 2 and 3. A mono stream leaves the right lanes at 0, so their filters stay clean.
using LaneFrame = Float4;

template <size_t numChannels>
LaneFrame loadLanes (const float* samples) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);
    const auto right = numChannels > 1 ? samples[1] : 0.0f;
    return LaneFrame { samples[0], right, samples[0], right };
}

// The mode blend of a memoryless stage's two curves, lane by lane: where the mode stands at 1
// the Vintage curve itself (the Modern curve need not be worked out there), elsewhere the
// Modern curve moved toward it by the mode.
inline Float4 blendModes (Float4 modern, Float4 vintage, Float4 mode, Mask4 fullyVintage) noexcept
{
    return Lanes::select (fullyVintage, vintage, modern + (vintage - modern) * mode);
}

// Sample i of a chunk's channels in the lanes of loadLanes.
template <size_t numChannels>
LaneFrame loadLanes (const float* const* channels, int i) noexcept
{
    const float frame[2] { channels[0][i], numChannels > 1 ? channels[numChannels - 1][i] : 0.0f };
    return loadLanes<numChannels> (frame);
}
} // namespace Qorvane::dsp
