#pragma once

#include "FilterPasses.h"
#include "SectionLanes.h"
#include "StageControl.h"

namespace Qorvane::dsp
{
// clara: a presence peak, +3 dB at 3 kHz (Modern) or +5 dB at 2.4 kHz (Vintage). Both filters
// run whenever the stage runs, so the Vintage one is current the moment the mode moves.
class ClaraStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    template <size_t numChannels>
    void process (float* const* channels, int numSamples, const ChunkControl& control) noexcept
    {
        auto section = claraPeak3k2k4;
        processFrameQuads<numChannels> (
            channels, numSamples, control, [&section] (Float4 x) { return section.process (x); },
            [moving = control.movingLanes()] (Float4 modern, Float4 vintage, Float4 mode)
            {
                return Lanes::select (ChunkControl::vintageActive (mode, moving), modern + (vintage - modern) * mode, modern);
            });
        claraPeak3k2k4 = section;
    }

private:
    // Lanes: the 3 kHz peak (Modern), then the 2.4 kHz peak (Vintage).
    IirSection claraPeak3k2k4;
};
} // namespace Qorvane::dsp
