#include "StageSignals.h"
#include "dsp/TrafoStage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Qorvane::dsp;

using namespace kavro::test;

namespace
{
// Gain of a quiet 1 kHz sine, period by period (48 samples each), over 20 s: the common
// period of the 0.25 Hz and 0.15 Hz oscillators.
std::pair<double, double> gainRange (float mode)
{
    TrafoStage trafo;
    trafo.prepare (fs);
    const StageControl control { 1.0f, mode, mode > 0.0f };
    const auto input = sine (1000.0, 0.001, fs, 20 * 48000);
    const float ones[2] { 1.0f, 1.0f };
    EXPECT_TRUE (trafo.beginChunk (ones, 2, false));
    const auto out = renderMono (input, [&] (float* x) { stepFrame<1> (trafo, x, control); });

    double lowest = 10.0, highest = 0.0;
    for (size_t start = 0; start + 48 <= out.size(); start += 48)
    {
        const auto gain = amplitudeAt (out, 1000.0, fs, start, 48) / 0.001;
        lowest = std::min (lowest, gain);
        highest = std::max (highest, gain);
    }
    return { lowest, highest };
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// The stage written frame by frame, with JUCE's table oscillators and IIR filters.
class FrameByFrameTrafo
{
public:
    explicit FrameByFrameTrafo (double sampleRate)
    {
        for (auto [lfo, rate] : { std::pair (&lfoA, 0.25f), std::pair (&lfoB, 0.15f) })
        {
            lfo->initialise ([] (float x) { return std::sin (x); }, 128);
            lfo->prepare ({ sampleRate, 1024, 1 });
            lfo->setFrequency (rate, true);
        }
        const auto d = FilterDesign::lowShelf (75.0f, (float) sampleRate, 1.0901845f, 1.044119f);
        for (auto& filter : shelf)
            filter.coefficients = new juce::dsp::IIR::Coefficients<float> (d.b0, d.b1, d.b2, d.a0, d.a1, d.a2);
    }

    void setDrift (float drift)
    {
        lfoA.setFrequency (0.25f * (1.0f + drift));
        lfoB.setFrequency (0.15f * (1.0f + drift));
    }

    void step (float* frame, int numChannels, float mix, float m, bool vintageActive)
    {
        const auto a = lfoA.processSample (0.0f), b = lfoB.processSample (0.0f);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = frame[ch];
            const auto s = shelf[ch].processSample (x);
            if (mix <= 0.0001f)
                continue;

            const auto u = (1.0f + 0.02f * a) * s;
            auto y = u + (preciseTanh ((1.3f + 0.1f * b) * u) - u) * 0.4f;
            if (vintageActive)
            {
                const auto u2 = (1.0f + 0.04f * a) * s;
                const auto d2 = std::max (0.000001f, (1.3f + 0.2f * b) * 1.35f * 1.55f);
                const auto yV = u2 + (padeTanh (d2, u2) - u2) * 0.75f;
                y = y + (yV - y) * m;
            }
            frame[ch] = x + (y - x) * mix;
        }
    }

private:
    juce::dsp::Oscillator<float> lfoA, lfoB;
    juce::dsp::IIR::Filter<float> shelf[2];
};
} // namespace

TEST (TrafoStage, MatchesTheFrameByFrameFormBitForBit)
{
    // Silence, then loud low tones with noise, through chunks of every length that matters around the stage's
    // groups of four and its slices of 128 frames, the mix fading between 0 and 1, the drift moving
    // between chunks (the oscillators' glides restart, and now and then finish), long enough at
    // 11025 Hz for both oscillators to wrap.
    const int lengths[] { 1, 3, 4, 127, 128, 129, 1000 };
    enum class Mode { modern, vintage, moving };
    for (double fs : { 11025.0, 48000.0 })
        for (int numChannels : { 1, 2 })
            for (auto mode : { Mode::modern, Mode::vintage, Mode::moving })
            {
                TrafoStage trafo;
                trafo.prepare (fs);
                FrameByFrameTrafo reference (fs);
                juce::Random random (7);

                int done = 0;
                for (int chunk = 0; done < 84000; ++chunk)
                {
                    const auto n = lengths[chunk % 7];
                    if (chunk % 10 < 6)
                    {
                        const auto drift = (2.0f * random.nextFloat() - 1.0f) * 0.004f;
                        trafo.setDrift (drift);
                        reference.setDrift (drift);
                    }

                    std::vector<float> left ((size_t) n), right ((size_t) n), mix ((size_t) n), modeMix ((size_t) n);
                    for (size_t i = 0; i < (size_t) n; ++i)
                    {
                        const auto t = (double) done + (double) i;
                        left[i] = (float) (0.9 * std::sin (0.02 * t)) + 0.3f * (random.nextFloat() - 0.5f);
                        right[i] = (float) (0.7 * std::sin (0.013 * t + 1.0)) + 0.3f * (random.nextFloat() - 0.5f);
                        if (t < 300.0)  // silence first, zeros of both signs into a clear shelf
                        {
                            left[i] = (int) t % 3 == 0 ? -0.0f : 0.0f;
                            right[i] = (int) t % 5 < 2 ? -0.0f : 0.0f;
                        }
                        mix[i] = (float) juce::jlimit (0.0, 1.0, 0.5 + 0.8 * std::sin (t / 2000.0));
                        modeMix[i] = mode == Mode::modern ? 0.0f
                                   : mode == Mode::vintage ? 1.0f
                                                           : (float) juce::jlimit (0.0, 1.0, 0.5 + 0.8 * std::sin (t / 700.0));
                    }
                    const auto moving = ModeBlend::isMoving (false, modeMix.data(), n);

                    std::vector<float> expectedLeft (left), expectedRight (right);
                    for (size_t i = 0; i < (size_t) n; ++i)
                    {
                        float frame[2] { left[i], right[i] };
                        reference.step (frame, numChannels, mix[i], modeMix[i], ModeBlend::vintageActive (modeMix[i], moving));
                        expectedLeft[i] = frame[0];
                        expectedRight[i] = frame[1];
                    }

                    float* const channels[2] { left.data(), numChannels > 1 ? right.data() : left.data() };
                    const StageRamps ramps { mix.data(), modeMix.data(), moving };
                    forEachSlice (n, [&] (int start, int length) {
                        float* const slice[2] { channels[0] + start, channels[1] + start };
                        if (numChannels > 1)
                            trafo.process<2> (slice, length, ramps.from (start));
                        else
                            trafo.process<1> (slice, length, ramps.from (start));
                    });

                    for (size_t i = 0; i < (size_t) n; ++i)
                    {
                        ASSERT_EQ (bitsOf (left[i]), bitsOf (expectedLeft[i]))
                            << fs << " Hz, " << numChannels << " channels, mode " << (int) mode << ", frame " << done + (int) i;
                        if (numChannels > 1)
                        {
                            ASSERT_EQ (bitsOf (right[i]), bitsOf (expectedRight[i]))
                                << fs << " Hz, mode " << (int) mode << ", frame " << done + (int) i;
                        }
                    }
                    done += n;
                }
            }
}

// For a quiet signal tanh(d u) ~ d u and padeTanh(d, u) ~ u, so the Modern gain is
// (1 + 0.02 a)(0.6 + 0.4 (1.3 + 0.1 b)) times the shelf's gain and the Vintage gain
// (1 + 0.04 a) times the shelf's gain, with a = -sin(2 pi 0.25 t) and b = -sin(2 pi 0.15 t).
// Expected: their lowest and highest value over the periods of 20 s, the shelf's gain at 1 kHz
// from its cookbook design (A = 1.0901845, slope 1.044119).
TEST (TrafoStage, QuietGainFollowsTheOscillators)
{
    const auto w0 = twoPi * 75.0 / fs;
    const double A = 1.0901845, s = 1.044119 * std::sin (w0), c = std::cos (w0);
    const Section shelf { A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
                          (A + 1) + (A - 1) * c + s, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - s };
    const auto shelfGain = std::abs (shelf.response (1000.0, fs));

    for (float mode : { 0.0f, 1.0f })
    {
        double lowest = 10.0, highest = 0.0;
        for (int period = 0; period < 20 * 1000; ++period)
        {
            const auto t = (period + 0.5) / 1000.0;
            const auto a = -std::sin (twoPi * 0.25 * t), b = -std::sin (twoPi * 0.15 * t);
            const auto gain = (mode > 0.5f ? 1.0 + 0.04 * a : (1.0 + 0.02 * a) * (0.6 + 0.4 * (1.3 + 0.1 * b))) * shelfGain;
            lowest = std::min (lowest, gain);
            highest = std::max (highest, gain);
        }
        const auto [measuredLowest, measuredHighest] = gainRange (mode);
        EXPECT_NEAR (measuredLowest, lowest, 0.002) << "mode " << mode;
        EXPECT_NEAR (measuredHighest, highest, 0.002) << "mode " << mode;
    }
}

TEST (TrafoStage, SaturatesALoudLowTone)
{
    // Figures: the stage's formulas in double precision on a 0 dBFS 50 Hz sine (shelf +1.55 dB),
    // largest |y| over 0.5..1 s. Modern drives tanh at about 1.3 and keeps 0.6 of the dry
    // signal; Vintage drives the rational curve at about 2.72 and keeps 0.25.
    struct Row { float mode; float peak; };
    for (const auto& r : { Row { 0.0f, 1.06719f }, Row { 1.0f, 0.60151f } })
    {
        TrafoStage trafo;
        trafo.prepare (fs);
        const float ones[2] { 1.0f, 1.0f };
        trafo.beginChunk (ones, 2, false);
        const auto out = renderMono (sine (50.0, 1.0, fs, 48000), [&] (float* x) { stepFrame<1> (trafo, x, { 1.0f, r.mode, r.mode > 0.0f }); });
        float peak = 0.0f;
        for (size_t n = 24000; n < out.size(); ++n)
            peak = std::max (peak, std::abs (out[n]));
        EXPECT_NEAR (peak, r.peak, 0.002f) << "mode " << r.mode;
    }
}

TEST (TrafoStage, RunsOnThroughTheTailThenStops)
{
    // The tail is round(0.023 x 48000) = 1104 samples: chunks of 512 after the fade-out run
    // while more than a chunk of tail remains.
    TrafoStage trafo;
    trafo.prepare (fs);
    const std::vector<float> on (512, 1.0f), off (512, 0.0f);
    EXPECT_TRUE (trafo.beginChunk (on.data(), 512, false));
    EXPECT_TRUE (trafo.beginChunk (off.data(), 512, true)) << "the smoother still counts";
    EXPECT_TRUE (trafo.beginChunk (off.data(), 512, false)) << "1104 - 512 = 592 left";
    EXPECT_TRUE (trafo.beginChunk (off.data(), 512, false)) << "80 left";
    EXPECT_FALSE (trafo.beginChunk (off.data(), 512, false));
    EXPECT_FALSE (trafo.beginChunk (off.data(), 512, false));
    EXPECT_TRUE (trafo.beginChunk (on.data(), 1, false));
}

TEST (TrafoStage, ShelfFollowsTheSignalWhileTheMixIsZero)
{
    // During the tail the shelf keeps running: coming back at full mix on the same tone shows
    // no start-up transient.
    TrafoStage trafo;
    trafo.prepare (fs);
    const float ones[2] { 1.0f, 1.0f };
    trafo.beginChunk (ones, 2, false);
    const auto input = sine (40.0, 0.001, fs, 48000 + 2400);
    std::vector<float> out (input);
    for (size_t n = 0; n < out.size(); ++n)
        stepFrame<1> (trafo, &out[n], { n < 48000 ? 0.0f : 1.0f, 0.0f, false });

    EXPECT_EQ (std::vector<float> (out.begin(), out.begin() + 48000), std::vector<float> (input.begin(), input.begin() + 48000));
    // The first period after the switch: 1.28337 from the formulas with a shelf that has run
    // all along; a shelf starting from zero would give 1.27187.
    EXPECT_NEAR (amplitudeAt (out, 40.0, fs, 48000, 1200) / 0.001, 1.28337, 0.002);
}

TEST (TrafoStage, SilenceStaysSilent)
{
    for (float mode : { 0.0f, 0.5f, 1.0f })
    {
        TrafoStage trafo;
        trafo.prepare (fs);
        const float ones[2] { 1.0f, 1.0f };
        trafo.beginChunk (ones, 2, false);
        for (int n = 0; n < 4800; ++n)
        {
            float frame[2] { 0.0f, 0.0f };
            stepFrame<2> (trafo, frame, { 1.0f, mode, true });
            ASSERT_EQ (frame[0], 0.0f);
            ASSERT_EQ (frame[1], 0.0f);
        }
    }
}
