#include "WarmStage.h"

namespace Qorvane::dsp
{
void WarmStage::prepare (double sampleRate) noexcept
{
    using namespace FilterDesign;
    assign (warmShelf130, lowShelf (130.0, sampleRate, 1.4125375, 1.1885022));
    assign (warmPeak1k, peak (1000.0, sampleRate, 1.0901845, 0.3));
    assign (warmLowPass4k, lowPass (4000.0, sampleRate, 1.4144271226587684));
    assign (warmHighPass22, highPass (22.5, sampleRate, 0.5));
}

void WarmStage::reset() noexcept
{
    for (auto* section : { &warmShelf130, &warmPeak1k, &warmLowPass4k, &warmHighPass22 })
        section->clear();
}
} // namespace Qorvane::dsp
