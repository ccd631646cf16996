// Bypass, its return, non-finite and huge input, and a sweep of rates, block sizes and automation.
#include "EngineHarness.h"
#include "dsp/GainConstants.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kavro::test;

TEST (BypassAndRobustness, BypassedOutputIsTheInputAndTheMetersShowIt)
{
    EngineHarness h;
    h.params.inGainDb = 12.0f;
    h.params.outGainDb = 6.0f;
    h.params.inputHpf = 300.0f;
    h.prepare();
    h.render (noise (2, 4096, 0.5f));
    ASSERT_LT (h.engine.clamp.clampGain.linked, 1.0f);
    ASSERT_LT (h.meters.gainReductionDb[0], -1.0f);

    h.params.bypassOn = true;
    h.render (noise (2, 1024, 0.5f, 2));   // the 20 ms crossfade
    const auto input = noise (2, 4096, 0.7f, 3);
    const auto out = h.render (input);
    EXPECT_EQ (out, input);
    EXPECT_NEAR (h.meters.outputLevelDb[0], 20.0f * std::log10 (peak (input[0], 3584)), 1.0e-4f);
    EXPECT_EQ (h.meters.gainReductionDb[0], 0.0f);
    EXPECT_EQ (h.meters.gainReductionDb[1], 0.0f);

    // The return from bypass starts the clamp and the limiter from unity gain.
    for (auto gain : { h.engine.clamp.clampGain.linked, h.engine.clamp.clampGain.left, h.engine.clamp.clampGain.right,
                       h.engine.limiter.limiterGain.linked, h.engine.limiter.limiterGain.left, h.engine.limiter.limiterGain.right })
        EXPECT_EQ (gain, 1.0f);
}

TEST (BypassAndRobustness, OnlyBlocksWithSamplesAndOneOrTwoChannelsAreProcessed)
{
    EngineHarness h;
    h.prepare();
    struct Case { int channels, samples; bool accepted; };
    for (const auto& c : { Case { 2, 0, false }, Case { 1, 0, false }, Case { 0, 512, false }, Case { 3, 512, false },
                           Case { 2, 1, true }, Case { 1, 512, true } })
    {
        juce::AudioBuffer<float> buffer (c.channels, c.samples);
        EXPECT_EQ (h.engine.canProcess (buffer), c.accepted) << c.channels << " channels, " << c.samples << " samples";
    }
}

// While bypassed, each input filter takes what it takes on the processing path, so the return
// from bypass continues exactly where a never-bypassed path would be.
TEST (BypassAndRobustness, ReturnFromBypassFindsTheFiltersCurrent)
{
    for (float hpf : { 0.0f, 150.0f })
    {
        EngineHarness reference, bypassed;
        for (auto* h : { &reference, &bypassed })
        {
            h->params.inputHpf = hpf;
            h->params.inputLpf = 1500.0f;
            h->prepare();
        }
        const auto input = noise (2, 48000, 0.5f, 7);
        const auto expected = reference.render (input);
        const auto out = bypassed.render (input, 512, [&] (int offset) {
            bypassed.params.bypassOn = offset >= 4096 && offset < 24576;
        });

        for (size_t c = 0; c < 2; ++c)
        {
            EXPECT_TRUE (std::equal (out[c].begin() + 8192, out[c].begin() + 24576, input[c].begin() + 8192));
            // From the first block after the 20 ms crossfade back in.
            EXPECT_TRUE (std::equal (out[c].begin() + 25600, out[c].end(), expected[c].begin() + 25600))
                << "high-pass " << hpf;
        }
    }
}

TEST (BypassAndRobustness, NonFiniteInputCountsAsSilence)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    auto input = sine (2, 8192, 200.0, 0.9f);
    auto zeroed = input;
    for (size_t i : { 100u, 101u, 2000u, 5000u })
    {
        input[0][i] = i % 2 == 0 ? nan : inf;
        input[1][i] = -inf;
        zeroed[0][i] = zeroed[1][i] = 0.0f;
    }

    const auto render = [] (const Signal& s) {
        EngineHarness h;
        h.params.inGainDb = 12.0f;
        h.params.outGainDb = 6.0f;
        h.params.inputHpf = 80.0f;
        h.params.inputLpf = 8000.0f;
        h.prepare();
        return h.render (s);
    };
    EXPECT_EQ (render (input), render (zeroed));
}

namespace
{
struct HugeBlockCase
{
    bool filtersOff; // SV TPT off: the input filters out of the chain
    bool stages;     // every character stage on
    int mode, limiter, link;
    float inGainDb, huge;
};

// Both modes, every limiter setting, both link modes and the input gain at 0 and +30 dB, with
// the character stages off and on, and the input filters in and out of the chain. The block is
// as large as the input gain leaves room for.
std::vector<HugeBlockCase> hugeBlockCases()
{
    std::vector<HugeBlockCase> cases;
    for (bool filtersOff : { false, true })
        for (bool stages : { false, true })
            for (int mode : { 0, 1 })
                for (int limiter : { 0, 1, 2 })
                    for (int link : { 0, 1 })
                    {
                        cases.push_back ({ filtersOff, stages, mode, limiter, link, 0.0f, 1.0e38f });
                        cases.push_back ({ filtersOff, stages, mode, limiter, link, 30.0f, 1.0e36f });
                    }
    return cases;
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float y) { return std::isfinite (y); });
}
} // namespace

// One block of finite samples near the float limit (alternating in sign), then an ordinary sine:
// every sample stays finite, and once the dynamics have released the sine comes out at the
// level a fresh engine gives it, as do the meters.
TEST (BypassAndRobustness, OneBlockOfHugeSamplesLeavesTheEngineAsFreshOnceReleased)
{
    const auto sineIn = sine (2, 5 * 48000, 440.0, 0.5f);
    const size_t lastSecond = 4 * 48000;

    for (const auto& c : hugeBlockCases())
    {
        SCOPED_TRACE (testing::Message() << (c.filtersOff ? "SV TPT off, " : "") << (c.stages ? "every stage on, " : "")
                                         << "mode " << c.mode << ", limiter " << c.limiter << ", link " << c.link
                                         << ", input " << c.inGainDb << " dB");
        EngineHarness fresh, hit;
        for (auto* h : { &fresh, &hit })
        {
            auto& p = h->params;
            p.svTptOff = c.filtersOff ? 1 : 0;
            p.warm = p.clara = p.trafo = p.tube = p.grit = p.fx = c.stages;
            p.mode = c.mode;
            p.safeLimiterMode = c.limiter;
            p.clampLinkMode = c.link;
            p.inGainDb = c.inGainDb;
            h->prepare();
        }

        auto hugeBlock = constant (2, 512, c.huge);
        for (auto& channel : hugeBlock)
            for (size_t i = 1; i < channel.size(); i += 2)
                channel[i] = -c.huge;
        const auto hugeOut = hit.render (hugeBlock);
        const auto expected = fresh.render (sineIn);
        const auto out = hit.render (sineIn);

        for (size_t ch = 0; ch < 2; ++ch)
        {
            ASSERT_TRUE (allFinite (hugeOut[ch]) && allFinite (out[ch])) << "channel " << ch;
            const auto level = rms (expected[ch], lastSecond);
            EXPECT_NEAR (rms (out[ch], lastSecond), level, 0.01 * level) << "channel " << ch;
            EXPECT_NEAR (hit.meters.outputLevelDb[ch], fresh.meters.outputLevelDb[ch], 0.1f) << "channel " << ch;
        }
    }
}

namespace
{
void randomise (Qorvane::dsp::EngineParameters& p, std::mt19937& random, bool limiterMayBeOff)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto coin = [&] { return unit (random) < 0.5f; };
    const auto pick = [&] (int count) { return (int) (unit (random) * (float) count) % count; };

    p.inGainDb = -30.0f + 60.0f * unit (random);
    p.outGainDb = -30.0f + 60.0f * unit (random);
    p.bypassOn = unit (random) < 0.1f;
    p.clampCeilDb = -30.0f * unit (random);
    p.releaseMs = 1.0f + 1999.0f * unit (random);
    p.inputHpf = coin() ? 0.0f : 20000.0f * unit (random) * unit (random);
    p.inputLpf = coin() ? 20001.0f : 10.0f + 20000.0f * unit (random);
    p.warm = coin(), p.trafo = coin(), p.tube = coin(), p.clara = coin(), p.grit = coin(), p.fx = coin();
    p.mode = pick (2);
    p.safeLimiterMode = limiterMayBeOff ? pick (3) : 1 + pick (2);
    p.clampLinkMode = pick (2);
    p.optionOne = pick (3);
    p.svTptOff = unit (random) < 0.2f ? 1 : 0;
}
} // namespace

TEST (BypassAndRobustness, SweepOfRatesBlocksAndAutomationStaysFiniteNormalAndUnderTheCeiling)
{
    for (bool limiterMayBeOff : { false, true })
        for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
            for (int blockSize : { 1, 64, 441, 4096 })
            {
                std::mt19937 random ((unsigned) (rate + blockSize));
                EngineHarness h;
                randomise (h.params, random, limiterMayBeOff);
                h.params.safeLimiterMode = 1;
                h.prepare (rate, 512);

                auto input = noise (2, (int) (rate / 4), 0.99f, (unsigned) blockSize);
                for (size_t i = 0; i < input[0].size(); i += 977)
                    input[0][i] = 0.0f;
                const auto out = h.render (input, blockSize, [&] (int) {
                    if (random() % 8 == 0)
                        randomise (h.params, random, limiterMayBeOff);
                    if (random() % 50 == 0)
                        h.engine.startStateFade (2);
                    if (random() % 200 == 0)
                        h.engine.reset();
                });

                for (const auto& channel : out)
                    for (auto y : channel)
                    {
                        ASSERT_TRUE (std::isfinite (y)) << rate << " Hz, blocks of " << blockSize;
                        ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL);
                        if (! limiterMayBeOff)
                        {
                            // The crossfades may add a few float steps of rounding.
                            ASSERT_LE (std::abs (y), Qorvane::dsp::limiterThreshold + 1.0e-6f)
                                << rate << " Hz, blocks of " << blockSize;
                        }
                    }
            }
}
