// The chain on rendered signals: ramps, clamp, safety limiter, input filters and meters.
#include "EngineHarness.h"
#include "dsp/GainConstants.h"

#include <gtest/gtest.h>

using namespace kavro::test;
using Qorvane::dsp::limiterThreshold;

// An expected index of 959 means that the 960th sample is the first to have settled, 20 ms at 48
// kHz; 719 means 720 samples, or 15 ms.
TEST (Chain, RampLengthsInSamplesAt48k)
{
    using Change = std::function<void (EngineHarness&)>;
    struct Row
    {
        const char* name;
        Change before, change;
        float input, settled;
        int expectedIndex;
    };
    const Change nothing = [] (EngineHarness&) {};
    // -20 dB turns 0.5 into 0.05. The bypass row starts with the output gain already lowered,
    // since otherwise the dry and the processed signal would be equal and the crossfade could not
    // be seen. For the same reason the state fade row moves the input from 0.5 to -0.25.
    const Row rows[] {
        { "input gain", nothing, [] (EngineHarness& h) { h.params.inGainDb = -20.0f; }, 0.5f, 0.05f, 959 },
        { "output gain", nothing, [] (EngineHarness& h) { h.params.outGainDb = -20.0f; }, 0.5f, 0.05f, 959 },
        { "bypass", [] (EngineHarness& h) { h.params.outGainDb = -20.0f; },
          [] (EngineHarness& h) { h.params.bypassOn = true; }, 0.5f, 0.5f, 959 },
        { "state fade", nothing, [] (EngineHarness& h) { h.engine.startStateFade (2); }, -0.25f, -0.25f, 719 },
    };
    for (const auto& r : rows)
    {
        EngineHarness h;
        // Runs ahead of prepare so that these settings are the starting state and not a ramp of
        // their own.
        r.before (h);
        h.prepare();
        h.render (constant (2, 512, 0.5f));
        r.change (h);
        // One block of 2048 samples holds the longest ramp, 960 samples, as a whole.
        const auto out = h.render (constant (2, 2048, r.input), 2048);
        EXPECT_EQ (settlesAt (out[0], r.settled), r.expectedIndex) << r.name;
        EXPECT_EQ (settlesAt (out[1], r.settled), r.expectedIndex) << r.name;
    }
}

//==============================================================================
TEST (Chain, ClampCeilingHoldsInHardKnee)
{
    EngineHarness h;
    h.params.clampCeilDb = -6.0f;
    h.params.inGainDb = 12.0f;
    h.prepare();
    const auto out = h.render (sine (2, 48000, 997.0, 1.0f));
    // The bound is the clamp's ceiling at 0 dB, 0.99426007, times 10^(-6/20) = 0.50119. The +12 dB
    // of input gain drive the sine to about 4, far above it, and the lower bound below makes sure
    // that the clamp doesn't cut deeper than needed.
    EXPECT_LE (peak (out[0]), 0.4983105f);
    EXPECT_GT (peak (out[0]), 0.49f);
}

TEST (Chain, KneeShapesBendALevelAtTheCeiling)
{
    const double ceiling = 0.9998849;
    // The bend starts at k times the ceiling, and tanh squeezes what lies above into the remaining
    // span, so the result stays below the ceiling. With k = 0.92 the bend starts at 0.9199 and the
    // span is 0.0800: the level is 0.0744 above the start, tanh(0.930) = 0.730, and the result is
    // 0.9199 + 0.0584 = 0.9783. With k = 0.82 it is about 0.9546.
    const auto knee = [ceiling] (double x, double k) {
        const auto span = ceiling - k * ceiling;
        return k * ceiling + span * std::tanh ((x - k * ceiling) / span);
    };
    const float level = 0.99426007f;
    struct Row { int optionOne, mode; double expected; };
    const Row rows[] {
        { 0, 0, level },
        { 1, 0, knee (level, 0.92) },
        { 0, 1, knee (level, 0.92) },     // Vintage raises OFF to SOFT
        { 2, 0, knee (level, 0.82) },
        { 2, 1, knee (level, 0.82) },
    };
    float outputs[std::size (rows)];
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        EngineHarness h;
        h.params.optionOne = rows[i].optionOne;
        h.params.mode = rows[i].mode;
        h.prepare();
        // The level sits exactly at the clamp's ceiling, so the clamp's gain stays at rest and
        // only the shaper changes the sample.
        outputs[i] = h.render (constant (2, 256, level))[0][255];
        EXPECT_NEAR (outputs[i], rows[i].expected, 1.0e-6) << rows[i].optionOne << "/" << rows[i].mode;
    }
    EXPECT_NEAR (outputs[1], 0.978, 0.001) << "a sample at the clamp's ceiling leaves SOFT at about 0.978";
}

namespace
{
// One mono sample through the clamp, its gain at rest.
float clampOneSample (Qorvane::dsp::Clamp& clamp, float x, float ceiling, float shapeCeiling, float release, float gritMix)
{
    // The clamp works in place, so the by-value x holds the output afterwards. Only the first
    // entry of the mix ramp below is set and the others are zero, which is enough for a single
    // sample.
    float* const slice[] { &x };
    const float gritMixRamp[4] { gritMix }, dualMono[4] {};
    clamp.process<1> (slice, 1, { ceiling, shapeCeiling, release, gritMixRamp, dualMono }, Qorvane::dsp::LinkPath::linked);
    return x;
}
} // namespace

TEST (Chain, GritPullsTheShaperTowardTheRoundKnee)
{
    // On the clamp alone (grit itself would bend the level first): the shaper moves toward the
    // ROUND knee as far as grit is mixed in; with ROUND already in use nothing changes.
    const float ceiling = 0.9998849f, level = 0.99426007f;
    // Taken from the clamp's own knee function, so the rows below check the mixing and not the
    // curve. All lanes carry the same value; the first is read.
    const auto round = Qorvane::dsp::Clamp::shapeKnee (Qorvane::dsp::Lanes::splat (level), Qorvane::dsp::Clamp::round,
                                                       Qorvane::dsp::Lanes::splat (ceiling))[0];
    struct Row { int shape; float gritMix; float expected; };
    // At a full mix the starting shape no longer matters, so hard and soft end at the same value.
    // Half a mix on hard lands midway between the unbent level and the round knee.
    const Row rows[] {
        { Qorvane::dsp::Clamp::hard, 1.0f, round },
        { Qorvane::dsp::Clamp::soft, 1.0f, round },
        { Qorvane::dsp::Clamp::hard, 0.5f, level + (round - level) * 0.5f },
        { Qorvane::dsp::Clamp::round, 0.5f, round },
    };
    for (const auto& r : rows)
    {
        // A new clamp per row, so that no gain reduction carries over from the row before.
        Qorvane::dsp::Clamp clamp;
        clamp.setShape (r.shape);
        const auto out = clampOneSample (clamp, level, 0.99426007f, ceiling, 0.999f, r.gritMix);
        EXPECT_NEAR (out, r.expected, 1.0e-6f) << r.shape << ", grit " << r.gritMix;
    }
}

TEST (Chain, ClampReleasesWithItsTimeConstant)
{
    for (float releaseMs : { 0.5f, 10.0f, 150.0f, 1000.0f })
    {
        EngineHarness h;
        h.params.releaseMs = releaseMs;
        h.prepare();
        auto input = constant (1, 96000, 0.1f);
        // A single peak in a quiet signal: it pulls the gain down to 0.99426 / 2 = 0.497, and the
        // 0.1 that follows is too low to trigger the clamp again, so its level shows the release
        // alone.
        input[0][100] = 2.0f;
        const auto out = h.render (input);

        const auto caughtGain = 0.99426007 / 2.0;
        EXPECT_NEAR (out[0][100], 0.99426007f, 1.0e-6f);
        // Releases below 1 ms count as 1 ms, so 0.5 ms is checked after 48 samples and 150 ms
        // after 7200.
        const auto n = (size_t) std::lround (std::max (releaseMs, 1.0f) * 48.0f);
        // After one time constant the distance to unity has shrunk to exp(-1) = 0.368 of its
        // start: the gain is 1 - 0.503 * 0.368 = 0.815 and the output 0.0815.
        const auto expected = 0.1 * (1.0 - (1.0 - caughtGain) * std::exp (-1.0));
        EXPECT_NEAR (out[0][100 + n], expected, 2.0e-4) << releaseMs << " ms";
    }
}

TEST (Chain, LinkedClampPullsTheQuietChannelDualMonoLeavesIt)
{
    for (int linkMode : { 0, 1 })
    {
        EngineHarness h;
        h.params.clampLinkMode = linkMode;
        h.prepare();
        auto input = sine (2, 4800, 100.0, 2.0f);
        for (auto& x : input[1])
            x *= 0.05f;
        const auto out = h.render (input);

        EXPECT_LE (peak (out[0]), std::nextafter (0.99426007f, 1.0f));  // within one float step
        if (linkMode == 0)
            EXPECT_LT (peak (out[1]), 0.06f);
        else
            EXPECT_EQ (out[1], input[1]);
    }
}

TEST (Chain, LinkModeChangeHandsTheGainOver)
{
    EngineHarness h;
    h.prepare();
    auto loud = constant (2, 64, 0.0f);
    // The peak is the last sample of the block, so the gain has had no time to release when the
    // link mode changes.
    loud[0][63] = 2.0f;
    h.render (loud);
    const auto linked = h.engine.clamp.clampGain.linked;
    ASSERT_LT (linked, 0.5f);

    h.params.clampLinkMode = 1;
    // One quiet sample that needs no reduction itself: gains below 0.5 can only come from the
    // linked gain. Left and right starting at unity would fail here.
    h.render (constant (2, 1, 0.01f));
    EXPECT_LT (h.engine.clamp.clampGain.left, 0.5f);
    EXPECT_LT (h.engine.clamp.clampGain.right, 0.5f);
}

TEST (Chain, MonoKeepsItsGainsWhenTheLinkModeChanges)
{
    EngineHarness h;
    h.params.outGainDb = 12.0f;
    h.prepare (48000.0, 512);
    auto input = constant (1, 64, 0.01f);
    // 0.9 stays under the clamp's ceiling but becomes about 3.58 after the +12 dB of output gain,
    // so it is the limiter that reacts, on the last sample of the block.
    input[0][63] = 0.9f;
    h.render (input);
    const auto limiterGain = h.engine.limiter.limiterGain.left;
    ASSERT_LT (limiterGain, 0.3f);

    h.params.clampLinkMode = 1;
    h.render (constant (1, 1, 0.01f));
    // Still reduced, yet a little higher than before: the gain went through one sample of release
    // and was neither reset nor frozen.
    EXPECT_LT (h.engine.limiter.limiterGain.left, 0.3f);
    EXPECT_GT (h.engine.limiter.limiterGain.left, limiterGain);
}

//==============================================================================
TEST (Chain, SafetyLimiterHoldsTheCeilingWithPlus30dB)
{
    // With its on ramp at 1 no output sample lies above the threshold, on every link path: linked,
    // dual mono, and both blended while the link mode switches.
    struct Row { int channels, mode, linkFrom, linkTo; };
    const Row rows[] {
        { 2, 1, 0, 0 }, { 2, 2, 0, 0 }, { 2, 1, 1, 1 }, { 2, 2, 1, 1 },
        { 2, 1, 0, 1 }, { 2, 2, 1, 0 }, { 1, 1, 0, 0 }, { 1, 2, 1, 1 },
    };
    for (const auto& r : rows)
    {
        EngineHarness h;
        h.params.outGainDb = 30.0f;
        h.params.safeLimiterMode = r.mode;
        h.params.clampLinkMode = r.linkFrom;
        h.prepare();
        auto input = sine (r.channels, 48000, 441.0, 1.0f);
        // Gives the right channel a sine of its own, so that the channels peak at different times
        // and the linked and dual mono gains really differ.
        if (r.channels == 2)
            for (size_t i = 0; i < input[1].size(); ++i)
                input[1][i] = 0.9f * (float) std::sin (0.0571 * (double) i);
        // The callback sees block offsets, so the switch comes with the first block at or after
        // 12000, at 24 * 512 = 12288. Rows with equal link modes never switch.
        const auto out = h.render (input, 512, [&] (int offset) { h.params.clampLinkMode = offset < 12000 ? r.linkFrom : r.linkTo; });
        for (const auto& channel : out)
            EXPECT_LE (peak (channel), limiterThreshold) << r.channels << " channels, mode " << r.mode << ", link " << r.linkFrom << " to " << r.linkTo;
        // Without a lower bound, an output that is muted or far too quiet would pass as well.
        EXPECT_GT (peak (out[0]), 0.99f) << r.channels << " channels, mode " << r.mode;
    }

    EngineHarness off;
    off.params.outGainDb = 30.0f;
    off.params.safeLimiterMode = 0;
    off.prepare();
    // +30 dB is a factor of 31.6, so with the limiter off the peak comes out at about 31.4. This
    // shows that the signal above does need limiting.
    EXPECT_GT (peak (off.render (sine (2, 4800, 441.0, 1.0f))[0]), 30.0f);
}

TEST (Chain, AggroRecoversFasterThanSafe)
{
    // The time constants are in samples: 7200 is 150 ms at 48 kHz and 480 is 10 ms.
    struct Row { int mode; size_t timeConstant; };
    for (const auto& r : { Row { 1, 7200 }, Row { 2, 480 } })
    {
        EngineHarness h;
        h.params.outGainDb = 6.0206f;
        h.params.safeLimiterMode = r.mode;
        h.prepare (48000.0, 512);
        auto input = constant (1, 16384, 0.1f);
        // 0.99 is below the clamp's ceiling, so the clamp leaves it alone. The output gain of
        // 6.0206 dB, a factor of 2, raises it to 1.98 and only the limiter has to catch it.
        input[0][512] = 0.99f;
        const auto out = h.render (input);

        const auto gain = std::pow (10.0, 0.05 * 6.0206);
        const auto caught = (double) limiterThreshold / (0.99 * gain);
        const auto expected = 0.1 * gain * (1.0 - (1.0 - caught) * std::exp (-1.0));
        EXPECT_NEAR (out[0][512], limiterThreshold, 1.0e-6f);
        EXPECT_NEAR (out[0][512 + r.timeConstant], expected, 1.0e-3) << r.mode;
    }
}

TEST (Chain, GainReductionMeterReadsTheLowestGain)
{
    EngineHarness h;
    h.params.outGainDb = 6.0206f;
    h.prepare (48000.0, 512);
    auto input = constant (1, 512, 0.1f);
    // The peak comes early, so the gain is already recovering when the block ends. The meter has
    // to report the minimum within the block, not the last value.
    input[0][100] = 0.99f;
    h.render (input);

    const auto expected = 20.0 * std::log10 ((double) limiterThreshold / (0.99 * std::pow (10.0, 0.05 * 6.0206)));
    EXPECT_NEAR (h.meters.gainReductionDb[0], expected, 1.0e-3);
    // A mono block fills the meters of both channels.
    EXPECT_EQ (h.meters.gainReductionDb[1], h.meters.gainReductionDb[0]);
    EXPECT_EQ (h.meters.outputLevelDb[1], h.meters.outputLevelDb[0]);
}

//==============================================================================
// The state-variable filters are second-order Butterworth sections through the bilinear transform.
TEST (Chain, InputFilterResponses)
{
    // The bilinear transform warps frequency by the tangent, so w is the ratio of the warped
    // frequencies. At the cut-off w = 1 and either response is 1/2, or -3.01 dB; 20 Hz under a 200
    // Hz high-pass gives w of about 0.1 and so about -40 dB.
    const auto butterworthDb = [] (double cutoff, double tone, bool highPass) {
        const auto w = std::tan (M_PI * tone / 48000.0) / std::tan (M_PI * cutoff / 48000.0);
        const auto w4 = std::pow (w, 4.0);
        return 10.0 * std::log10 (highPass ? w4 / (1.0 + w4) : 1.0 / (1.0 + w4));
    };
    const auto halfPowerDb = 10.0 * std::log10 (0.5);  // every Butterworth section at its corner
    struct Row { float hpf, lpf; double tone, expectedDb; };
    const Row rows[] {
        { 200.0f, 20001.0f, 200.0, halfPowerDb },
        { 200.0f, 20001.0f, 20.0, butterworthDb (200.0, 20.0, true) },
        { 200.0f, 20001.0f, 5000.0, butterworthDb (200.0, 5000.0, true) },
        { 0.0f, 2000.0f, 2000.0, halfPowerDb },
        { 0.0f, 2000.0f, 15000.0, butterworthDb (2000.0, 15000.0, false) },
        { 0.0f, 2000.0f, 100.0, butterworthDb (2000.0, 100.0, false) },
        { 5.0f, 20001.0f, 20.0, 0.0 },   // off positions
        { 0.0f, 25000.0f, 20000.0, 0.0 },
    };
    for (const auto& r : rows)
    {
        EngineHarness h;
        h.params.inputHpf = r.hpf;
        h.params.inputLpf = r.lpf;
        h.prepare();
        const auto input = sine (1, 96000, r.tone, 0.5f);
        const auto out = h.render (input);
        // Measures the second half only, after the filter has settled. That is one second at 48
        // kHz, which holds whole cycles of each tone.
        const auto db = 20.0 * std::log10 (rms (out[0], 48000) / rms (input[0], 48000));
        EXPECT_NEAR (db, r.expectedDb, 0.05) << r.hpf << " / " << r.lpf << " at " << r.tone;
    }
}

TEST (Chain, SvTptOffTakesTheFiltersOutAtTheNextBlock)
{
    EngineHarness h;
    h.params.inputHpf = 1000.0f;
    h.prepare();
    const auto input = sine (2, 4096, 100.0, 0.5f);
    EXPECT_LT (peak (h.render (input)[0], 2048), 0.1f);

    h.params.svTptOff = 1;
    // An exact comparison: 0.5 is below the ceilings, so with the filters out nothing in the chain
    // may alter a sample, from the first one of the block on.
    EXPECT_EQ (h.render (input), input);
}

TEST (Chain, CutoffNeverReachesHalfTheSampleRate)
{
    EngineHarness h;
    h.params.inputLpf = 12000.0f;
    h.prepare (16000.0, 512);
    h.render (constant (1, 64, 0.1f));
    // The requested 12 kHz lies above half of 16 kHz, so the cut-off is held at 0.49 * 16000 =
    // 7840. The filter still counts as switched on.
    EXPECT_FLOAT_EQ (h.engine.inputFilters.getLowPassCutoff (0), 7840.0f);
    EXPECT_FLOAT_EQ (h.engine.ramps.lpfOnSmoother.getCurrentValue(), 1.0f);
}

// A block longer than the chunk size runs as several chunks; the ramps continue across them,
// so the output is the same as in small blocks.
TEST (Chain, LongBlocksRunInChunksThatContinueTheRamps)
{
    const auto input = noise (2, 100000, 0.9f, 11);
    Signal outputs[3];
    int run = 0;
    for (int blockSize : { 100000, 1000, 37 })
    {
        EngineHarness h;
        h.params.inputHpf = 40.0f;
        h.prepare();
        // Changed after prepare so that the ramps are running when rendering starts; the small
        // block sizes cut them at different places.
        h.params.inGainDb = 6.0f;
        h.params.clampCeilDb = -3.0f;
        outputs[run++] = h.render (input, blockSize);
    }
    EXPECT_EQ (outputs[0], outputs[1]);
    EXPECT_EQ (outputs[0], outputs[2]);
}

// A filter switched off fades out at its last cut-off.
TEST (Chain, SwitchingTheHighPassOffKeepsItsCutoffWhileItFades)
{
    EngineHarness h;
    h.params.inputHpf = 500.0f;
    h.prepare();
    h.render (constant (2, 512, 0.1f));

    h.params.inputHpf = 5.0f;
    h.render (constant (2, 512, 0.1f));
    EXPECT_EQ (h.engine.ramps.hpfFreqSmoother.getTargetValue(), 500.0f);
    // The fade takes 1920 samples, 40 ms, so 512 samples in it stands at 1 - 0.267 = 0.733. The
    // 1408 samples rendered below complete it exactly.
    EXPECT_NEAR (h.engine.ramps.hpfOnSmoother.getCurrentValue(), 1.0f - 512.0f / 1920.0f, 1.0e-5f);
    EXPECT_EQ (h.engine.inputFilters.getHighPassCutoff (0), 500.0f);

    h.render (constant (2, 1408, 0.1f));
    EXPECT_EQ (h.engine.ramps.hpfOnSmoother.getCurrentValue(), 0.0f);
}

//==============================================================================
TEST (Chain, LimiterCoefficientFollowsTheModeAndGlides)
{
    EngineHarness h;
    h.params.safeLimiterMode = 2;
    h.prepare();
    EXPECT_FLOAT_EQ (h.engine.ramps.limiterCoefSmoother.getCurrentValue(), std::exp (-1.0f / 480.0f));

    // The change glides: it is still under way after 512 samples and has ended by 512 + 592 =
    // 1104.
    h.params.safeLimiterMode = 1;
    h.render (constant (2, 512, 0.1f));
    EXPECT_TRUE (h.engine.ramps.limiterCoefSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (h.engine.ramps.limiterCoefSmoother.getTargetValue(), std::exp (-1.0f / 7200.0f));
    h.render (constant (2, 592, 0.1f));
    EXPECT_FALSE (h.engine.ramps.limiterCoefSmoother.isSmoothing());   // 1104 samples, 23 ms
}

TEST (Chain, ResetClearsAudioMemoryButLetsRampsRunOn)
{
    EngineHarness h;
    h.params.inputLpf = 1000.0f;
    h.prepare();
    auto loud = sine (2, 512, 300.0, 1.0f);
    // A late peak, so that the clamp's gain is still down when reset is called.
    loud[0][500] = 3.0f;
    h.render (loud);
    h.params.outGainDb = -12.0f;
    // Only 100 samples of the 960-sample gain ramp have run at the reset.
    h.render (constant (2, 100, 0.1f));
    ASSERT_LT (h.engine.clamp.clampGain.linked, 1.0f);

    h.engine.reset();
    EXPECT_EQ (h.engine.clamp.clampGain.linked, 1.0f);
    EXPECT_TRUE (h.engine.ramps.outGainSmoother.isSmoothing());

    // From cleared filters, silence stays exact silence.
    const auto out = h.render (constant (2, 1024, 0.0f));
    // Sound left in the low-pass would ring on into the silence and make this nonzero.
    EXPECT_EQ (peak (out[0]), 0.0f);
    EXPECT_NEAR (h.engine.ramps.outGainSmoother.getCurrentValue(), std::pow (10.0f, -0.6f), 1.0e-6f);
}

// A host may prepare again at another rate: every sample-rate dependent value follows, so the
// audio is that of an engine prepared at the new rate from the start. trafo's oscillators drift
// at random, so with trafo on the two agree only to within that drift.
TEST (Chain, PreparingAgainAtAnotherRateGivesTheAudioOfAFreshEngine)
{
    struct Row { double firstRate, secondRate; bool trafo; };
    for (const auto& r : { Row { 44100.0, 96000.0, false }, Row { 96000.0, 22050.0, false }, Row { 44100.0, 48000.0, true } })
    {
        const auto configure = [&r] (EngineHarness& h) {
            auto& p = h.params;
            p.warm = p.clara = p.tube = p.grit = p.fx = true;
            p.trafo = r.trafo;
            p.mode = 1;
            p.inGainDb = 6.0f;
            p.clampCeilDb = -6.0f;
            p.inputHpf = 80.0f;
            p.inputLpf = 8000.0f;
            p.outGainDb = 3.0f;
        };
        EngineHarness again, fresh;
        configure (again);
        configure (fresh);
        again.prepare (r.firstRate, 512);
        // Fills filters, gains and stages at the first rate, so whatever the second prepare failed
        // to clear or recompute would show in the samples.
        again.render (noise (2, 20000, 0.9f, 5));
        again.prepare (r.secondRate, 512);
        fresh.prepare (r.secondRate, 512);

        const auto input = noise (2, 20000, 0.9f, 6);
        const auto expected = fresh.render (input), actual = again.render (input);
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < expected[c].size(); ++i)
                if (r.trafo)
                    ASSERT_NEAR (actual[c][i], expected[c][i], 1.0e-4f) << r.firstRate << " Hz to " << r.secondRate << " Hz, sample " << i;
                else
                    ASSERT_EQ (actual[c][i], expected[c][i]) << r.firstRate << " Hz to " << r.secondRate << " Hz, sample " << i;
    }
}
