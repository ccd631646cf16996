/*
 * Designs the filter sections for one sample rate and clears their state; the coefficients depend
 * on the rate, so a new rate needs prepare again.
 */
#include "WarmStage.h"

namespace Qorvane::dsp
{
void WarmStage::prepare (double sampleRate) noexcept
{
    using namespace FilterDesign;
    // The argument order fixes the lanes: filter() takes the shelf from the high halves.
    assign (sections.warmHighPass22Shelf130, highPass (22.5, sampleRate, 0.5), lowShelf (130.0, sampleRate, 1.4125375, 1.1885022));
    assign (sections.warmPeak1k, peak (1000.0, sampleRate, 1.0901845, 0.3));
    assign (sections.warmLowPass4k, lowPass (4000.0, sampleRate, 1.4144271226587684));
}

void WarmStage::reset() noexcept
{
    for (auto* section : { &sections.warmHighPass22Shelf130, &sections.warmPeak1k, &sections.warmLowPass4k })
        section->clear();
}
} // namespace Qorvane::dsp
