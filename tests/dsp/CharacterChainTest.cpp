#include "EngineHarness.h"
#include "SampleChecks.h"

#include <gtest/gtest.h>

using namespace kavro::test;

namespace
{
void allStagesOn (Qorvane::dsp::EngineParameters& p, int mode)
{
    p.warm = p.clara = p.trafo = p.tube = p.grit = p.fx = true;
    p.mode = mode;
}
} // namespace

TEST (CharacterChain, EveryStageOnStaysFiniteAtEveryRateAndBlockSize)
{
    // All six stages on in each variant, with the parameters moving at random every block, on
    // noise that jumps between loud, quiet and silent: no output is NaN, infinite or subnormal.
    struct Row { double sampleRate; int blockSize; };
    const Row rows[] {
        { 11025.0, 1 },    { 11025.0, 4096 }, { 12000.0, 7 },   { 12000.0, 8192 }, { 22050.0, 64 },
        { 44100.0, 512 },  { 48000.0, 1 },    { 48000.0, 333 }, { 96000.0, 8192 }, { 192000.0, 2048 },
        { 192000.0, 1 },
    };
    for (const auto& r : rows)
        for (int mode : { 0, 1 })
        {
            EngineHarness h;
            allStagesOn (h.params, mode);
            h.prepare (r.sampleRate, r.blockSize);

            const auto length = (int) (0.6 * r.sampleRate);
            auto signal = noise (2, length, 2.0f, 3u + (unsigned) mode);
            for (int i = 0; i < length; ++i)
            {
                const auto section = (i * 6) / length;  // loud, quiet, silent, loud, quiet, silent
                const auto scale = section % 3 == 0 ? 1.0f : (section % 3 == 1 ? 0.0001f : 0.0f);
                signal[0][(size_t) i] *= scale;
                signal[1][(size_t) i] *= scale;
            }

            std::mt19937 random (11);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            const auto out = h.render (signal, r.blockSize, [&] (int) {
                auto& p = h.params;
                p.inGainDb = -24.0f + 48.0f * unit (random);
                p.clampCeilDb = -30.0f * unit (random);
                p.releaseMs = 1.0f + 500.0f * unit (random);
                p.inputHpf = 400.0f * unit (random);
                p.inputLpf = 1000.0f + 19500.0f * unit (random);
                if (unit (random) < 0.05f)
                    p.mode = 1 - p.mode;
                if (unit (random) < 0.02f)
                    p.grit = ! p.grit;
            });

            for (const auto& channel : out)
                for (size_t i = 0; i < channel.size(); ++i)
                    ASSERT_TRUE (isNormalOrZero (channel[i]))
                        << r.sampleRate << " Hz, block " << r.blockSize << ", mode " << mode << ", sample " << i;
        }
}

TEST (CharacterChain, SilenceInGivesExactZerosOut)
{
    for (int mode : { 0, 1 })
        for (int channels : { 1, 2 })
        {
            EngineHarness h;
            allStagesOn (h.params, mode);
            h.prepare (48000.0, 512);
            const auto out = h.render (constant (channels, 48000, 0.0f), 512, [&] (int offset) {
                h.params.mode = offset < 24000 ? mode : 1 - mode;  // the mode blend moves too
            });
            for (const auto& channel : out)
                EXPECT_EQ (peak (channel), 0.0f) << "mode " << mode << ", " << channels << " channels";
        }
}

TEST (CharacterChain, ModeSwitchBlendsWithoutAStep)
{
    // Every stage on, a 200 Hz sine at -12 dBFS; the mode flips at 0.5 s and blends over 30 ms.
    // During the blend no step between samples is larger than the settled signal's own steps in
    // either mode allow, plus what the blend can add over its 1440 samples.
    EngineHarness h;
    allStagesOn (h.params, 0);
    h.prepare (48000.0, 256);
    const auto out = h.render (sine (2, 48000, 200.0, 0.25f), 256, [&] (int offset) { h.params.mode = offset >= 24064 ? 1 : 0; });

    const auto& left = out[0];
    const auto settled = std::max (largestStep (left, 12000, 24000), largestStep (left, 36000, 48000));
    const auto during = largestStep (left, 24000, 24064 + 1440 + 10);
    EXPECT_LE (during, settled * 1.05f + 1.0f / 1440.0f);
}

TEST (CharacterChain, StageSwitchedOnFromSilenceStartsClean)
{
    // fx runs on a tone, is switched off and fades out; the tone stops, fx is switched on again:
    // the block set-up clears its filters while the mix is still 0, so silence stays exact zeros.
    EngineHarness h;
    h.params.fx = true;
    h.prepare (48000.0, 512);
    h.render (sine (2, 9600, 700.0, 0.5f), 512);
    h.params.fx = false;
    h.render (sine (2, 4800, 700.0, 0.5f), 512);
    h.params.fx = true;
    const auto out = h.render (constant (2, 4800, 0.0f), 512);
    EXPECT_EQ (peak (out[0]), 0.0f);
    EXPECT_EQ (peak (out[1]), 0.0f);
}

TEST (CharacterChain, GritFeedsTheGainReductionMeter)
{
    // grit alone on a steady 1.04: its saturation gives g1 = 0.80024 (-1.94 dBFS), 0.065 dB over
    // its threshold of -2.001 dB, inside the knee: gr = -(1 - 1/2) x 2.065^2 / 8 = -0.2666 dB,
    // applied at depth 0.65: gd = 0.98035, -0.1724 dB on the meter. The output, 0.74278 after the
    // saturation near the ceiling, stays under the round knee (0.82 of the ceiling), so the
    // clamp adds nothing; the limiter is off.
    EngineHarness h;
    h.params.grit = true;
    h.params.safeLimiterMode = 0;
    h.prepare (48000.0, 512);
    const auto out = h.render (constant (2, 48000, 1.04f), 512);
    EXPECT_NEAR (out[0].back(), 0.74278f, 0.0001f);
    EXPECT_NEAR (h.meters.gainReductionDb[0], -0.1724f, 0.002f);
    EXPECT_EQ (h.meters.gainReductionDb[0], h.meters.gainReductionDb[1]);
}

TEST (CharacterChain, SilentBlockReturnsGritToRest)
{
    // A loud tone makes grit (and the clamp) pull down; one silent block of 512 samples, far
    // shorter than grit's 120 ms release, and a quiet tone afterwards meets no reduction at all:
    // the silence rule has put grit's envelope and gain back to rest. (The first silent block
    // takes the switch-on reset that grit, on since preparation, still has pending.)
    EngineHarness h;
    h.params.grit = true;
    h.prepare (48000.0, 512);
    h.render (constant (2, 512, 0.0f), 512);
    h.render (sine (2, 24064, 1000.0, 2.0f), 512);
    ASSERT_LT (h.meters.gainReductionDb[0], -1.0f);
    h.render (constant (2, 512, 0.0f), 512);
    h.render (sine (2, 512, 1000.0, 0.1f), 512);
    EXPECT_NEAR (h.meters.gainReductionDb[0], 0.0f, 0.001f);
    EXPECT_NEAR (h.meters.gainReductionDb[1], 0.0f, 0.001f);
}
