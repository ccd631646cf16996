#pragma once

#include "CharacterStage.h"
#include "SectionLanes.h"

namespace Qorvane::dsp
{
// clara: a presence peak, +3 dB at 3 kHz (Modern) or +5 dB at 2.4 kHz (Vintage). Both filters
// run whenever the stage runs, so the Vintage one is current the moment the mode moves.
class ClaraStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    template <int numChannels>
    void process (float* const* slice, int n, const StageRamps& ramps) noexcept
    {
        processFilterStage<numChannels> (
            slice, n, ramps, claraPeak3k2k4, [] (IirSection& peaks, Float4 frame) { return peaks.process (frame); },
            [] (Float4 modern, Float4 vintage, Float4 m, Mask4 vintageActive)
            {
                return Lanes::select (vintageActive, modern + (vintage - modern) * m, modern);
            });
    }

private:
    // Lanes: the 3 kHz peak (Modern), then the 2.4 kHz peak (Vintage).
    IirSection claraPeak3k2k4;
};
} // namespace Qorvane::dsp
