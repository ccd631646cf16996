#pragma once

#include "FilterPasses.h"
#include "SectionLanes.h"
#include "StageControl.h"

namespace Qorvane::dsp
{
// warm: an equaliser colouring. Vintage is a 130 Hz low shelf, a broad 1 kHz peak and a
// low-pass in series; Modern is a resonant high-pass. Both paths always run and are blended by
// the mode ramp alone.
class WarmStage
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    template <size_t numChannels>
    void process (float* const* channels, int numSamples, const ChunkControl& control) noexcept
    {
        forEachPassBlock (numSamples, [&] (int start, int n)
        {
            forEachAudibleRun (control.mix, start, start + n, [&] (int begin, int end)
            {
                filterRun<numChannels> (channels, start, begin, end);
            });
            mixPass<numChannels> (channels, start, n, control, [this] (auto ch, int i, Float4 mode)
            {
                const auto h = modern.channel<decltype (ch)::value> (i);
                return h + (vintage.channel<decltype (ch)::value> (i) - h) * mode;
            });
        });
    }

private:
    // Frames [begin, end) of the chunk through both paths, kept at begin - start onwards. The peak
    // and the low-pass step in one vector, the low-pass one frame behind the peak that feeds it:
    // the first step moves the peak alone, the last the low-pass alone.
    template <size_t numChannels>
    void filterRun (const float* const* channels, int start, int begin, int end) noexcept
    {
        const float* const source[2] { channels[0], channels[numChannels - 1] };
        auto front = warmShelf130HighPass22;
        auto back = warmPeak1kLowPass4k;
        const auto at = [start] (int i) { return i - start; };

        auto out = front.process (loadLanes<numChannels> (source, begin));
        modern.storeHigh (at (begin), out);
        auto series = back.process (out, Mask4 { -1, -1, 0, 0 });
        for (int i = begin + 1; i < end; ++i)
        {
            out = front.process (loadLanes<numChannels> (source, i));
            modern.storeHigh (at (i), out);
            series = back.process (__builtin_shufflevector (out, series, 0, 1, 4, 5));
            vintage.storeHigh (at (i - 1), series);
        }
        series = back.process (Lanes::lowHalves (series), Mask4 { 0, 0, -1, -1 });
        vintage.storeHigh (at (end - 1), series);

        warmShelf130HighPass22 = front;
        warmPeak1kLowPass4k = back;
    }

    // Lanes: the 130 Hz shelf (Vintage) and the 22.5 Hz high-pass (Modern) side by side, then
    // the peak and the low-pass of the Vintage path side by side.
    Biquad warmShelf130HighPass22, warmPeak1kLowPass4k;

    // Per frame: the Modern result and the Vintage result.
    FramePairs modern, vintage;
};
} // namespace Qorvane::dsp
