// The audio path as the host drives it: through the processor's processBlock.
#include "EngineHarness.h"
#include "processor/KavroAudioProcessor.h"
#include "processor/StateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using kavro::test::Signal;

namespace
{
// ASSERT_TRUE leaves only this helper on failure, which is also why the helper has to return void.
void setLayout (KavroAudioProcessor& p, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (p.setBusesLayout (layout));
}

// Runs a whole signal through the processor in place. Each AudioBuffer only points into the
// signal's own memory, so the result needs no copying back. The last block is cut to what is left:
// 70000 samples in blocks of 4096 end with one of 368.
void process (KavroAudioProcessor& p, Signal& signal, int blockSize, bool hostBypassed = false)
{
    juce::MidiBuffer midi;
    const auto length = (int) signal[0].size();
    for (int offset = 0; offset < length; offset += blockSize)
    {
        float* channels[2] {};
        for (size_t c = 0; c < signal.size(); ++c)
            channels[c] = signal[c].data() + offset;
        juce::AudioBuffer<float> block (channels, (int) signal.size(), std::min (blockSize, length - offset));
        if (hostBypassed)
            p.processBlockBypassed (block, midi);
        else
            p.processBlock (block, midi);
    }
}
} // namespace

// At default settings every sample must come back unchanged, with no tolerance. The processor is
// told 512, yet blocks run from 1 up to 32769 samples, so splitting a long block must not alter
// anything either.
TEST (ProcessorAudio, DefaultStateIsABitExactIdentity)
{
    for (int channels : { 1, 2 })
        for (int blockSize : { 1, 7, 511, 4096, 32769 })
        {
            KavroAudioProcessor p;
            setLayout (p, channels);
            p.prepareToPlay (48000.0, 512);

            const auto input = kavro::test::noise (channels, 70000, 0.99426f, (unsigned) blockSize);
            auto output = input;
            process (p, output, blockSize);
            EXPECT_EQ (output, input) << channels << " channels, blocks of " << blockSize;
        }
}

// 2048 samples in blocks of 512 make the four metered blocks expected below. Both meter channels
// are read even in mono, where the second one must rest as well.
TEST (ProcessorAudio, SilenceGivesZerosAndRestingMeters)
{
    for (int channels : { 1, 2 })
    {
        KavroAudioProcessor p;
        setLayout (p, channels);
        p.prepareToPlay (48000.0, 512);
        auto signal = kavro::test::constant (channels, 2048, 0.0f);
        process (p, signal, 512);

        EXPECT_EQ (signal, kavro::test::constant (channels, 2048, 0.0f));
        EXPECT_EQ (p.getMeterBlockCount(), 4);
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (p.getOutputLevelDb (c), -100.0f);
            EXPECT_EQ (p.getGainReductionDb (c), 0.0f);
        }
    }
}

// Takes one processor through three states in which it cannot render: never prepared, released,
// and given three channels. The input is 0.5 each time, so the zeros show that the buffer was
// cleared and not just left alone.
TEST (ProcessorAudio, UnpreparedReleasedOrTooWideBlocksComeOutSilentAndLeaveTheMeters)
{
    KavroAudioProcessor p;
    auto signal = kavro::test::constant (2, 256, 0.5f);
    process (p, signal, 256);
    EXPECT_EQ (signal, kavro::test::constant (2, 256, 0.0f));
    EXPECT_EQ (p.getMeterBlockCount(), 0);

    p.prepareToPlay (48000.0, 256);
    signal = kavro::test::constant (2, 256, 0.5f);
    process (p, signal, 256);
    EXPECT_EQ (p.getMeterBlockCount(), 1);
    const auto level = p.getOutputLevelDb (0);
    EXPECT_NEAR (level, 20.0f * std::log10 (0.5f), 1.0e-4f);

    p.releaseResources();
    signal = kavro::test::constant (2, 256, 0.5f);
    process (p, signal, 256);
    EXPECT_EQ (signal, kavro::test::constant (2, 256, 0.0f));
    EXPECT_EQ (p.getMeterBlockCount(), 1);
    // The meter keeps the level of the last block that was rendered; a silent block neither clears
    // nor updates it.
    EXPECT_EQ (p.getOutputLevelDb (0), level);

    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> wide (3, 64);
    for (int c = 0; c < 3; ++c)
        juce::FloatVectorOperations::fill (wide.getWritePointer (c), 0.5f, 64);
    juce::MidiBuffer midi;
    p.processBlock (wide, midi);
    EXPECT_EQ (wide.getMagnitude (0, 64), 0.0f);
    EXPECT_EQ (p.getMeterBlockCount(), 1);
}

TEST (ProcessorAudio, StateJustAppliedStartsTheFadeFromTheLastOutputOnce)
{
    KavroAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto loud = kavro::test::constant (2, 512, 0.5f);
    process (p, loud, 512);

    // Raising the flag twice before a block still gives a single fade, and the block lowers it
    // again.
    p.stateJustApplied = true;
    p.stateJustApplied = true;
    auto quiet = kavro::test::constant (2, 1024, -0.25f);
    process (p, quiet, 1024);

    EXPECT_FALSE (p.stateJustApplied.load());
    // The fade is linear over 720 samples, 15 ms at 48 kHz, starting from the last output of 0.5.
    // Its first sample has already moved one step: 0.5 - 0.75 / 720 = 0.49896. It arrives at index
    // 719.
    EXPECT_NEAR (quiet[0][0], 0.5f + (-0.25f - 0.5f) / 720.0f, 1.0e-6f);
    EXPECT_EQ (kavro::test::settlesAt (quiet[1], -0.25f), 719);
}

// A host's own switch without a bypass parameter of ours (LV2's enabled port) arrives as
// processBlockBypassed: the same 20 ms crossfade as Bypass, and Bypass itself stays as it was.
TEST (ProcessorAudio, TheHostsSwitchBypassesThroughTheCrossfade)
{
    KavroAudioProcessor p;
    p.apvts.getParameter (ParamIds::outGainDb)->setValueNotifyingHost (0.4f); // -6 dB
    p.prepareToPlay (48000.0, 512);
    auto processed = kavro::test::constant (2, 4096, 0.5f);
    process (p, processed, 512);
    const auto processedLevel = processed[0].back();
    ASSERT_NEAR (processedLevel, 0.5f * juce::Decibels::decibelsToGain (-6.0f), 1.0e-4f);

    auto bypassed = kavro::test::constant (2, 4096, 0.5f);
    process (p, bypassed, 512, true);
    // Output starts near the processed level of about 0.25 and must never fall on its way to 0.5.
    // A jump straight to the input would fail here.
    EXPECT_LT (bypassed[0][0], processedLevel + 0.01f);
    for (size_t i = 1; i < 960; ++i)
        ASSERT_GE (bypassed[0][i], bypassed[0][i - 1]) << i;
    // 20 ms at 48 kHz is 960 samples, so the last step of the crossfade has index 959.
    EXPECT_EQ (kavro::test::settlesAt (bypassed[0], 0.5f), 959);
    EXPECT_EQ (kavro::test::settlesAt (bypassed[1], 0.5f), 959);
    EXPECT_EQ (p.getRawValue (ParamIds::bypassOn), 0.0f);

    auto back = kavro::test::constant (2, 4096, 0.5f);
    process (p, back, 512);
    // Only the last sample is compared, long after the crossfade back has ended.
    EXPECT_FLOAT_EQ (back[0].back(), processedLevel);
}

TEST (ProcessorAudio, OffersBypassAsTheHostsSwitchExceptUnderLv2)
{
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone,
                       juce::AudioProcessor::wrapperType_LV2 })
    {
        // JUCE keeps this type in a static that the next processor's constructor reads. It is set
        // just before the construction and reset right after, so that processors made later do not
        // inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        KavroAudioProcessor p;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        const auto* expected = type == juce::AudioProcessor::wrapperType_LV2 ? nullptr : p.apvts.getParameter (ParamIds::bypassOn);
        EXPECT_EQ (p.getBypassParameter(), expected) << p.getWrapperTypeDescription (type);
    }
}

TEST (ProcessorAudio, PreparingAgainKeepsOptionsAndMeters)
{
    KavroAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    auto signal = kavro::test::constant (2, 512, 0.5f);
    process (p, signal, 512);
    p.optionOne = 2;
    p.svTptOff = 1;
    // Left pending on purpose: preparing again must drop it, as there is no earlier output to fade
    // from, while the options and the block count stay.
    p.stateJustApplied = true;

    p.prepareToPlay (96000.0, 1024);
    EXPECT_FALSE (p.stateJustApplied.load());
    EXPECT_EQ (p.optionOne.load(), 2);
    EXPECT_EQ (p.svTptOff.load(), 1);
    EXPECT_EQ (p.getMeterBlockCount(), 1);
    // A request for 1024 still prepares the engine for 32768 samples, and the larger request below
    // is taken as it is.
    EXPECT_EQ (p.getAudioEngine().getPreparedBlockSize(), 32768);
    p.prepareToPlay (96000.0, 65536);
    EXPECT_EQ (p.getAudioEngine().getPreparedBlockSize(), 65536);
    EXPECT_TRUE (p.getStateSlots().areInitialised());
}

namespace
{
// Input gain, both input filters and warm: a sound that differs from the input.
void setAudibleSettings (KavroAudioProcessor& p)
{
    kavro::test::setReal (p, ParamIds::inGainDb, 6.0f);
    kavro::test::setReal (p, ParamIds::inputHpf, 150.0f);
    kavro::test::setReal (p, ParamIds::inputLpf, 5000.0f);
    kavro::test::setReal (p, ParamIds::warm, 1.0f);
}
} // namespace

// A host may prepare with a rate of 0 before its audio device is set up. A rate the engine
// cannot render at gives silence, with the meters standing still, until a preparation with a
// usable rate; from then on the processor sounds as one prepared only at that rate.
TEST (ProcessorAudio, UnusableSampleRatesGiveSilenceUntilAUsableOne)
{
    const auto inf = std::numeric_limits<double>::infinity();
    // Besides zero, negative and non-finite rates, the list has 1.0e9, which is finite and
    // positive but still too high, so a test for a positive number alone would not be enough.
    for (double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1.0e9 })
    {
        SCOPED_TRACE (testing::Message() << "rate " << rate);
        KavroAudioProcessor p, reference;
        for (auto* processor : { &p, &reference })
            setAudibleSettings (*processor);

        // A usable preparation comes first, so the unusable one has to take a working engine out
        // of service and not merely leave a new one idle.
        p.prepareToPlay (48000.0, 512);
        p.prepareToPlay (rate, 512);
        auto signal = kavro::test::noise (2, 2048, 0.5f);
        process (p, signal, 512);
        EXPECT_EQ (signal, kavro::test::constant (2, 2048, 0.0f));
        EXPECT_EQ (p.getMeterBlockCount(), 0);

        p.prepareToPlay (48000.0, 512);
        // The reference is prepared only once and has rendered nothing. Exact equality with it
        // shows that neither the earlier preparations nor the silent blocks left any state behind.
        reference.prepareToPlay (48000.0, 512);
        const auto input = kavro::test::noise (2, 8192, 0.5f, 2);
        auto out = input, expected = input;
        process (p, out, 512);
        process (reference, expected, 512);
        EXPECT_EQ (out, expected);
        // Makes sure the settings really change the sound; two processors that merely passed the
        // input through would also agree with each other.
        EXPECT_NE (out, input);
        for (const auto& channel : out)
            EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float y) { return std::isfinite (y); }));
    }
}
