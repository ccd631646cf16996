// The input filters against JUCE's own state-variable filter, sample by sample.
#include "dsp/InputFilterSection.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <random>
#include <vector>

using Qorvane::dsp::InputFilterSection;
using Qorvane::dsp::TptLanes;

namespace
{
// About 0.7071, the Butterworth value. The JUCE filters and the lanes both get this one constant,
// because the comparisons below are exact and any difference in damping would show at once.
constexpr float resonance = juce::MathConstants<float>::sqrt2 * 0.5f;

juce::dsp::StateVariableTPTFilter<float> juceFilter (double rate, float cutoff, juce::dsp::StateVariableTPTFilterType type)
{
    juce::dsp::StateVariableTPTFilter<float> filter;
    // The rate has to be set before the cut-off, since JUCE checks the cut-off against half the
    // rate and derives its coefficient from both. The filter has one channel, so a stereo test
    // needs one filter per channel and passes channel 0 to processSample.
    filter.prepare ({ rate, 64, 1 });
    filter.setResonance (resonance);
    filter.setCutoffFrequency (cutoff);
    filter.setType (type);
    return filter;
}
} // namespace

// Feeds the same noise to JUCE's scalar filters and to the four-lane filter, and compares with no
// tolerance. Recursive filters carry their rounding forward, so a lane that reorders one operation
// would drift within the 500 samples.
TEST (InputFilterSection, TptLanesMatchJuceBitForBit)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    for (double rate : { 11025.0, 48000.0, 192000.0 })
    {
        std::mt19937 random (3);
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        // The highest cut-off stays just under half the rate, for example 5402.25 Hz at 11025 Hz,
        // where the filter coefficient grows steeply.
        for (float cutoff : { 10.0f, 180.0f, 2500.0f, 0.49f * (float) rate })
        {
            auto highPass = juceFilter (rate, cutoff, Type::highpass), lowPass = juceFilter (rate, cutoff, Type::lowpass);
            TptLanes lanes;
            lanes.prepare (rate, resonance);
            for (size_t lane = 0; lane < 4; ++lane)
                lanes.setCutoffFrequency (lane, cutoff);

            for (int i = 0; i < 500; ++i)
            {
                const auto x = unit (random);
                // All four lanes get the same input and cut-off, so any lane must match. The
                // high-pass is read from lane 0 and the low-pass from lane 3, which covers both
                // ends of the vector.
                const auto out = lanes.process (Qorvane::dsp::Lanes::splat (x));
                ASSERT_EQ (out.highPass[0], highPass.processSample (0, x)) << rate << " Hz, cut-off " << cutoff << ", sample " << i;
                ASSERT_EQ (out.lowPass[3], lowPass.processSample (0, x)) << rate << " Hz, cut-off " << cutoff << ", sample " << i;
            }
        }
    }
}

// Whichever way a slice runs (the settled stereo pass, or frame by frame for a mono stream and
// while the cut-offs move), each channel is JUCE's high-pass then low-pass, weighted by their
// on ramps, sample for sample.
TEST (InputFilterSection, EveryPathMatchesJucesFiltersSampleBySample)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    constexpr double rate = 44100.0;
    for (int channels : { 1, 2 })
        for (bool moving : { false, true })
            for (auto [hpfOn, lpfOn] : { std::pair (0.0f, 0.0f), std::pair (1.0f, 1.0f), std::pair (0.3f, 0.8f) })
            {
                SCOPED_TRACE (testing::Message() << channels << " channels" << (moving ? ", moving" : "") << ", weights " << hpfOn << " / " << lpfOn);
                InputFilterSection section;
                section.prepare (rate, 150.0f, 3000.0f);
                // One reference pair per channel, made outside the chunk loop. Their state runs on
                // through all six chunks (809 samples), so the section must carry its own state
                // over chunk borders too.
                juce::dsp::StateVariableTPTFilter<float> highPasses[2] { juceFilter (rate, 150.0f, Type::highpass), juceFilter (rate, 150.0f, Type::highpass) };
                juce::dsp::StateVariableTPTFilter<float> lowPasses[2] { juceFilter (rate, 3000.0f, Type::lowpass), juceFilter (rate, 3000.0f, Type::lowpass) };

                std::mt19937 random (7);
                std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
                for (int n : { 1, 2, 37, 128, 129, 512 })
                {
                    const auto size = (size_t) n;
                    // The cut-off arrays are constant even when moving is true. The frame-by-frame
                    // path therefore has to reach the same coefficients as the settled one, and
                    // the same reference serves both.
                    std::vector<float> gain (size, 0.7f), hpf (size, 150.0f), lpf (size, 3000.0f), hOn (size), lOn (size, lpfOn);
                    // The high-pass weight climbs to its target within each chunk: with n = 2 and
                    // a target of 0.3 it is 0.15, then 0.3. The low-pass weight is held, so a
                    // ramped and a constant weight are tested together.
                    for (size_t i = 0; i < size; ++i)
                        hOn[i] = hpfOn * (float) (i + 1) / (float) n;
                    section.startChunk ({ gain.data(), hpf.data(), lpf.data(), hOn.data(), lOn.data() }, n, channels, true, moving);

                    std::vector<float> signal[2] { std::vector<float> (size), std::vector<float> (size) };
                    // Both channels are filled even for mono, so the mono and stereo runs draw the
                    // same random numbers.
                    for (auto& channel : signal)
                        for (auto& x : channel)
                            x = unit (random);
                    auto expected = signal;
                    for (int c = 0; c < channels; ++c)
                        for (size_t i = 0; i < size; ++i)
                        {
                            const auto x = expected[c][i] * gain[i];
                            // The rounding has to follow this form, dry plus weighted difference,
                            // because the results are compared exactly. The filter also runs at
                            // weight 0, where the output is just x, so its state stays current.
                            const auto y = x + (highPasses[c].processSample (0, x) - x) * hOn[i];
                            // The low-pass is fed y, the weighted high-pass result, and not the
                            // raw input; swapping the two stages would change the rounding.
                            expected[c][i] = y + (lowPasses[c].processSample (0, y) - y) * lOn[i];
                        }

                    Qorvane::dsp::forEachSlice (n, [&] (int start, int length) {
                        // In mono both pointers refer to channel 0, as channels - 1 is 0, which
                        // keeps the array free of null pointers.
                        float* const slice[2] { signal[0].data() + start, signal[(size_t) channels - 1].data() + start };
                        if (channels == 1)
                            section.process<1> (slice, start, length);
                        else
                            section.process<2> (slice, start, length);
                    });

                    for (int c = 0; c < channels; ++c)
                        for (size_t i = 0; i < size; ++i)
                            ASSERT_EQ (signal[c][i], expected[c][i]) << "chunk of " << n << ", channel " << c << ", sample " << i;
                }
            }
}
