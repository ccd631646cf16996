#pragma once

#include "CharacterStage.h"
#include "SectionLanes.h"

namespace Qorvane::dsp
{
// warm: an equaliser colouring. Modern is a resonant high-pass; Vintage is a 130 Hz low shelf, a
// broad 1 kHz peak and a low-pass in series. Both paths always run and are blended by the mode
// ramp alone.
class WarmStage
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    template <int numChannels>
    void process (float* const* slice, int n, const StageRamps& ramps) noexcept
    {
        processFilterStage<numChannels> (slice, n, ramps, sections, filter,
                                         [] (Float4 modern, Float4 vintage, Float4 m, Mask4) { return modern + (vintage - modern) * m; });
    }

private:
    struct Sections
    {
        // Lanes: the 22.5 Hz high-pass (Modern) beside the 130 Hz shelf that starts the Vintage path.
        Biquad warmHighPass22Shelf130;
        Biquad warmPeak1k, warmLowPass4k;
    };

    static Float4 filter (Sections& s, Float4 frame) noexcept
    {
        const auto first = s.warmHighPass22Shelf130.process (frame);
        const auto vintage = s.warmLowPass4k.process (s.warmPeak1k.process (Lanes::highHalves (first)));
        return Lanes::lowPairs (first, vintage);
    }

    Sections sections;
};
} // namespace Qorvane::dsp
