#include "StageSignals.h"
#include "dsp/ClaraStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

using namespace kavro::test;

// Figures: a cookbook peak has the gain A^2 at its centre, 40 log10 A dB:
// A = 1.1885022 gives +3.00 dB at 3 kHz (Modern), A = 1.3335215 +5.00 dB at 2.4 kHz (Vintage).
// Far from both centres the gain returns to 0 dB.
TEST (ClaraStage, PeakOfBothVariants)
{
    struct Row { double frequency; float mode; double expectedDb; };
    const Row rows[] {
        { 3000.0, 0.0f, 3.00 }, { 2400.0, 1.0f, 5.00 }, { 50.0, 0.0f, 0.0 }, { 50.0, 1.0f, 0.0 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (settledGainDb<ClaraStage> (r.frequency, 0.01, StageControl { 1.0f, r.mode, r.mode > 0.0f }), r.expectedDb, 0.01)
            << r.frequency << " Hz, mode " << r.mode;
}

TEST (ClaraStage, HalfMixIsHalfwayBetweenDryAndPeak)
{
    // At the centre the peak is in phase with its input: x + (A^2 x - x) / 2.
    ClaraStage clara;
    clara.prepare (fs);
    const auto out = renderMono (sine (3000.0, 0.01, fs, 96000), [&] (float* x) { stepFrame<1> (clara, x, { 0.5f, 0.0f, false }); });
    EXPECT_NEAR (amplitudeAt (out, 3000.0, fs, 48000, 48000) / 0.01, (1.0 + 1.1885022 * 1.1885022) / 2.0, 0.001);
}

TEST (ClaraStage, ModernKeepsTheVintageFilterCurrent)
{
    // A second of Modern, then Vintage at once: the 2.4 kHz filter has followed the signal all
    // along, so its first period already stands at +5 dB.
    ClaraStage clara;
    clara.prepare (fs);
    auto input = sine (2400.0, 0.01, fs, 48000 + 960);
    std::vector<float> out (input);
    for (size_t n = 0; n < out.size(); ++n)
    {
        const auto vintage = n >= 48000;
        stepFrame<1> (clara, &out[n], { 1.0f, vintage ? 1.0f : 0.0f, vintage });
    }
    EXPECT_NEAR (toDb (amplitudeAt (out, 2400.0, fs, 48000, 20) / 0.01), 5.0, 0.02);
}
