#include "ClaraStage.h"

#include "FilterDesign.h"

void ClaraStage::prepare (double sampleRate)
{
    using namespace FilterDesign;
    const auto fs = static_cast<float> (std::max (sampleRate, 1.0));
    prepareIir (claraPeak3k, peak (3000.0f, fs, 1.1885022f, 0.707f));
    prepareIir (claraPeak2k4, peak (2400.0f, fs, 1.3335215f, 0.9f));
}

void ClaraStage::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        claraPeak3k[ch].reset();
        claraPeak2k4[ch].reset();
    }
}
