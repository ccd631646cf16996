#include "WarmStage.h"

void WarmStage::prepare (double sampleRate) noexcept
{
    using namespace FilterDesign;
    for (int ch = 0; ch < 2; ++ch)
    {
        warmShelf130[ch].prepare (lowShelf (130.0, sampleRate, 1.4125375, 1.1885022));
        warmPeak1k[ch].prepare (peak (1000.0, sampleRate, 1.0901845, 0.3));
        warmLowPass4k[ch].prepare (lowPass (4000.0, sampleRate, 1.4144271226587684));
        warmHighPass22[ch].prepare (highPass (22.5, sampleRate, 0.5));
    }
}

void WarmStage::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        for (auto* section : { &warmShelf130[ch], &warmPeak1k[ch], &warmLowPass4k[ch], &warmHighPass22[ch] })
            section->clear();
}
