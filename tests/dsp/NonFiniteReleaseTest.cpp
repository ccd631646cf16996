// The clamp's release coefficient stays finite whatever release time reaches the engine.
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <limits>

TEST (NonFiniteRelease, TheClampStaysFiniteAndRecovers)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // NaN and both infinities are covered separately, because a comparison or clamp treats each of
    // them differently.
    for (float releaseMs : { std::numeric_limits<float>::quiet_NaN(), inf, -inf })
    {
        kavro::test::EngineHarness harness;
        harness.params.clampCeilDb = -12.0f;
        harness.prepare();

        // The 0.9 peak is well above the -12 dB ceiling, about 0.25, so the clamp has work to do.
        const auto input = kavro::test::sine (2, 48000, 1000.0, 0.9f);
        const auto output = harness.render (input, 512, [&] (int offset)
        {
            harness.params.releaseMs = offset < 12000 ? releaseMs : 150.0f;
        });

        for (const auto& channel : output)
        {
            for (auto x : channel)
                ASSERT_TRUE (std::isfinite (x)) << "release " << releaseMs;
            // Finite output alone could also be silence, so the level must come back too.
            EXPECT_GT (kavro::test::rms (channel, 24000), 0.1) << "release " << releaseMs;
        }
    }
}
