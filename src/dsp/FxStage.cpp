#include "FxStage.h"

namespace Qorvane::dsp
{
void FxStage::prepare (double sampleRate)
{
    using namespace FilterDesign;
    const auto fs = static_cast<float> (std::max (sampleRate, 1.0));
    const auto damping = 1.4144272f;
    assign (fxHighPass175, normalised (highPass (175.0f, fs, damping)));
    assign (fxLowPass1500, normalised (lowPass (1500.0f, fs, damping)));
    assign (fxHighPass250, normalised (highPass (250.0f, fs, damping)));
    assign (fxLowPass1100, normalised (lowPass (1100.0f, fs, damping)));
}

void FxStage::reset() noexcept
{
    for (auto* section : { &fxHighPass175, &fxLowPass1500, &fxHighPass250, &fxLowPass1100 })
        section->clear();
}
} // namespace Qorvane::dsp
