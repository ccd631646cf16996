#include "WarmStage.h"

namespace Qorvane::dsp
{
void WarmStage::prepare (double sampleRate) noexcept
{
    using namespace FilterDesign;
    assign (warmShelf130HighPass22, lowShelf (130.0, sampleRate, 1.4125375, 1.1885022), highPass (22.5, sampleRate, 0.5));
    assign (warmPeak1kLowPass4k, peak (1000.0, sampleRate, 1.0901845, 0.3), lowPass (4000.0, sampleRate, 1.4144271226587684));
}

void WarmStage::reset() noexcept
{
    for (auto* section : { &warmShelf130HighPass22, &warmPeak1kLowPass4k })
        section->clear();
}
} // namespace Qorvane::dsp
