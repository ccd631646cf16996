/*
 * Designs the high-pass and low-pass sections that process runs in series, and clears their state
 * on reset.
 */
#include "FxStage.h"

namespace Qorvane::dsp
{
void FxStage::prepare (double sampleRate)
{
    using namespace FilterDesign;
    const auto fs = static_cast<float> (std::max (sampleRate, 1.0));
    const auto damping = 1.4144272f;
    // Modern's design goes first and Vintage's second, matching the lane order that Sections
    // describes.
    assign (sections.fxHighPass175HighPass250, normalised (highPass (175.0f, fs, damping)), normalised (highPass (250.0f, fs, damping)));
    assign (sections.fxLowPass1500LowPass1100, normalised (lowPass (1500.0f, fs, damping)), normalised (lowPass (1100.0f, fs, damping)));
}

void FxStage::reset() noexcept
{
    sections.fxHighPass175HighPass250.clear();
    sections.fxLowPass1500LowPass1100.clear();
}
} // namespace Qorvane::dsp
