#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kavro::test;

namespace Qorvane::dsp
{
struct ChainBuildSwitch
{
    static bool& avx2Build (AudioEngine& engine) { return engine.avx2Build; }
};
} // namespace Qorvane::dsp

namespace
{
// Every setting of the chain drawn anew now and then, the way automation moves it.
void randomise (Qorvane::dsp::EngineParameters& p, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto flip = [&] { return unit (random) < 0.5f; };
    p.inGainDb = -12.0f + 30.0f * unit (random);
    p.outGainDb = -12.0f + 24.0f * unit (random);
    p.clampCeilDb = -24.0f * unit (random);
    p.releaseMs = 1.0f + 500.0f * unit (random);
    p.inputHpf = 400.0f * unit (random);
    p.inputLpf = 1000.0f + 20000.0f * unit (random);
    p.warm = flip();
    p.clara = flip();
    p.trafo = flip();
    p.tube = flip();
    p.grit = flip();
    p.fx = flip();
    p.mode = flip() ? 1 : 0;
    p.safeLimiterMode = (int) (3.0f * unit (random)) % 3;
    p.clampLinkMode = flip() ? 1 : 0;
    p.optionOne = (int) (3.0f * unit (random)) % 3;
    p.bypassOn = unit (random) < 0.1f;
}
} // namespace

// The AVX2 build of the chain and the baseline build give the same samples, bit for bit, with
// every stage, shape and link mode in play and the settings moving.
TEST (Avx2Build, GivesExactlyTheBaselineSamples)
{
    if (! __builtin_cpu_supports ("avx2"))
        GTEST_SKIP() << "this processor has no AVX2";

    for (int channels : { 1, 2 })
        for (int blockSize : { 1, 37, 512 })
        {
            // One prepared engine, copied, so that both draw the same drift.
            EngineHarness baseline;
            baseline.prepare (48000.0, blockSize);
            auto wide = baseline;
            Qorvane::dsp::ChainBuildSwitch::avx2Build (baseline.engine) = false;
            ASSERT_TRUE (Qorvane::dsp::ChainBuildSwitch::avx2Build (wide.engine));

            std::mt19937 random ((unsigned) (channels * 1000 + blockSize));
            const auto input = noise (channels, 48000, 1.5f, (unsigned) blockSize);
            const auto automate = [&random] (EngineHarness& h, std::mt19937 draws) {
                return [&h, draws] (int offset) mutable {
                    if (offset % 2048 < 512)
                        randomise (h.params, draws);
                };
            };
            const auto seed = random();
            const auto expected = baseline.render (input, blockSize, automate (baseline, std::mt19937 (seed)));
            const auto actual = wide.render (input, blockSize, automate (wide, std::mt19937 (seed)));

            for (size_t c = 0; c < expected.size(); ++c)
                for (size_t i = 0; i < expected[c].size(); ++i)
                    ASSERT_EQ (std::memcmp (&expected[c][i], &actual[c][i], sizeof (float)), 0)
                        << channels << " channels, blocks of " << blockSize << ", channel " << c << ", sample " << i
                        << ": " << expected[c][i] << " vs " << actual[c][i];
        }
}
