#pragma once

#include "SliceDrivers.h"

namespace Qorvane::dsp
{
// A stage whose mix is at or below this does not run for the sample: its memory holds still.
constexpr float stageSilentMix = 0.0001f;

// Above this mode value the Vintage path runs; while the mode moves it runs everywhere.
constexpr float vintageFloor = 0.00001f;

// Whether a mix ramp is audible anywhere in a chunk. Linear ramps are monotonic within a chunk:
// when both ends are at or below the silent mix, every sample is.
inline bool audibleInChunk (const float* mix, int numSamples) noexcept
{
    return std::max (mix[0], mix[numSamples - 1]) > stageSilentMix;
}

// What a character stage reads over a slice: its own mix ramp and the mode ramp (0 Modern ..
// 1 Vintage), one value a sample, and whether the mode moves anywhere in the chunk.
struct StageRamps
{
    const float* mix = nullptr;
    const float* mode = nullptr;
    bool modeMoving = false;

    StageRamps from (int start) const noexcept { return { mix + start, mode + start, modeMoving }; }

    // Where the Vintage path runs, for four mode values.
    Mask4 vintageActive (Float4 m) const noexcept { return (m > Lanes::splat (vintageFloor)) | Lanes::all (modeMoving); }
};

// A stage's output: the dry sample moved toward the wet one by the mix; at a silent mix the dry
// sample itself.
inline Float4 mixIn (Float4 dry, Float4 wet, Float4 mix) noexcept
{
    return Lanes::select (mix <= Lanes::splat (stageSilentMix), dry, dry + (wet - dry) * mix);
}

// The mode blend of a stage's two curves: where the mode stands at 1 the Vintage curve itself,
// elsewhere the Modern curve moved toward it by the mode.
inline Float4 blendModes (Float4 modern, Float4 vintage, Float4 mode) noexcept
{
    return Lanes::select (mode >= Lanes::splat (1.0f), vintage, modern + (vintage - modern) * mode);
}

// A filter stage over a slice: every frame whose mix is audible goes through filter (sections,
// frame) (left, right, left, right in; Modern left, Modern right, Vintage left, Vintage right out),
// then, four samples of a channel at a time, wet (modern, vintage, mode, vintageActive) is mixed
// over the dry samples.
template <int numChannels, typename Sections, typename Filter, typename Wet>
void processFilterStage (float* const* slice, int n, const StageRamps& ramps, Sections& sections, Filter&& filter, Wet&& wet) noexcept
{
    PerFrame<Float4> paths;
    stepFrames (sections, paths, n, [&ramps] (int i) { return ramps.mix[i] > stageSilentMix; },
                [&] (Sections& s, int i) { return filter (s, frameLanes<numChannels> (slice, i)); });

    forEachFour (n, [&] (int i, auto count)
    {
        Float4 path[4];  // Modern left, Modern right, Vintage left, Vintage right
        columnsOfFour (paths, i, path);
        const auto mix = Lanes::load (ramps.mix + i, count);
        const auto mode = Lanes::load (ramps.mode + i, count);
        const auto vintageActive = ramps.vintageActive (mode);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* samples = slice[ch] + i;
            const auto dry = Lanes::load (samples, count);
            Lanes::store (samples, mixIn (dry, wet (path[ch], path[2 + ch], mode, vintageActive), mix), count);
        }
    });
}
} // namespace Qorvane::dsp
