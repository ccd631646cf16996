/*
 * Designs both clara peaks for the sample rate and clears their shared memory.
 */
#include "ClaraStage.h"

namespace Qorvane::dsp
{
void ClaraStage::prepare (double sampleRate)
{
    using namespace FilterDesign;
    const auto fs = static_cast<float> (std::max (sampleRate, 1.0));
    // The gain factor is squared at the centre: 1.1885 squared is about 1.4125, or +3 dB.
    assign (claraPeak3k2k4, peak (3000.0f, fs, 1.1885022f, 0.707f), peak (2400.0f, fs, 1.3335215f, 0.9f));
}

void ClaraStage::reset() noexcept
{
    claraPeak3k2k4.clear();
}
} // namespace Qorvane::dsp
