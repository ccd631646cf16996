/*
 * Computes the constants that the tube curves read for each sample; until prepare has run, the
 * makeup and both windows are zero.
 */
#include "TubeStage.h"

namespace Qorvane::dsp
{
void TubeStage::prepare() noexcept
{
    tubeMakeup = Lanes::splat (1.0351422f);
    tubeDriveVintage = Lanes::splat (std::max (tubeDrive[0] * 1.45f * 1.55f, 0.000001f));
    tubeWindow = makeWindow (tubeThresholdDb, tubeKneeDb);
    tubeWindowVintage = makeWindow (tubeThresholdDb - 3.0f, tubeKneeDb);
}

TubeStage::Window TubeStage::makeWindow (float thresholdDb, float kneeDb) noexcept
{
    const auto centre = thresholdDb > -100.0f ? std::pow (10.0f, 0.05f * thresholdDb) : 0.0f;
    const auto knee = std::pow (10.0f, 0.05f * kneeDb);
    const auto lo = centre / knee;
    const auto hi = centre * knee;
    // With -12 dB and a 6 dB knee, lo is about 0.126, hi 0.501 and invWidth 2.66.
    return { Lanes::splat (lo), Lanes::splat (hi), Lanes::splat (1.0f / std::max (hi - lo, 1e-20f)) };
}
} // namespace Qorvane::dsp
