#pragma once

#include "CharacterStage.h"
#include "Curves.h"
#include "SectionLanes.h"

namespace Qorvane::dsp
{
// fx: a band-pass voicing after the clamp, 175 Hz to 1.5 kHz (Modern) or 250 Hz to 1.1 kHz
// with a light saturation (Vintage). At full mix only the band is left.
class FxStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    template <int numChannels>
    void process (float* const* slice, int n, const StageRamps& ramps) noexcept
    {
        processFilterStage<numChannels> (
            slice, n, ramps, sections,
            [] (Sections& s, Float4 frame) { return s.fxLowPass1500LowPass1100.process (s.fxHighPass175HighPass250.process (frame)); },
            [] (Float4 modern, Float4 band, Float4 m, Mask4 vintageActive)
            {
                if (! Lanes::any (vintageActive))
                    return modern;
                const auto vintage = band + (padeTanh (Lanes::splat (1.8f), band) - band) * Lanes::splat (0.35f);
                return Lanes::select (vintageActive, modern + (vintage - modern) * m, modern);
            });
    }

private:
    // Lanes: the Modern band (175 Hz high-pass into 1500 Hz low-pass), then the Vintage band
    // (250 Hz into 1100 Hz).
    struct Sections
    {
        IirSection fxHighPass175HighPass250, fxLowPass1500LowPass1100;
    };

    Sections sections;
};
} // namespace Qorvane::dsp
