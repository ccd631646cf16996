#include "FxStage.h"

#include "FilterDesign.h"

void FxStage::prepare (double sampleRate)
{
    using namespace FilterDesign;
    const auto fs = static_cast<float> (std::max (sampleRate, 1.0));
    const auto damping = 1.4144272f;
    prepareIir (fxHighPass175, normalised (highPass (175.0f, fs, damping)));
    prepareIir (fxLowPass1500, normalised (lowPass (1500.0f, fs, damping)));
    prepareIir (fxHighPass250, normalised (highPass (250.0f, fs, damping)));
    prepareIir (fxLowPass1100, normalised (lowPass (1100.0f, fs, damping)));
}

void FxStage::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        for (auto* filter : { &fxHighPass175[ch], &fxLowPass1500[ch], &fxHighPass250[ch], &fxLowPass1100[ch] })
            filter->reset();
}
