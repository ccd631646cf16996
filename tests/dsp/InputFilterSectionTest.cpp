// The input filters' fast paths must give exactly what JUCE's filter and the per-sample step give.
#include "dsp/InputFilterSection.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <random>
#include <vector>

using Qorvane::dsp::InputFilterSection;
using Qorvane::dsp::TptFilter;

TEST (InputFilterSection, TptFilterMatchesJuceBitForBit)
{
    for (double rate : { 11025.0, 48000.0, 192000.0 })
    {
        juce::dsp::StateVariableTPTFilter<float> reference;
        reference.prepare ({ rate, 64, 1 });
        reference.setResonance (juce::MathConstants<float>::sqrt2 * 0.5f);
        TptFilter filter;
        filter.prepare (rate, juce::MathConstants<float>::sqrt2 * 0.5f);

        std::mt19937 random (3);
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        for (float cutoff : { 10.0f, 180.0f, 2500.0f, 0.49f * (float) rate })
        {
            reference.setCutoffFrequency (cutoff);
            filter.setCutoffFrequency (cutoff);
            for (auto type : { juce::dsp::StateVariableTPTFilterType::highpass, juce::dsp::StateVariableTPTFilterType::lowpass })
            {
                reference.setType (type);
                for (int i = 0; i < 500; ++i)
                {
                    const auto x = unit (random);
                    const auto out = filter.processSample (x);
                    const auto expected = reference.processSample (0, x);
                    ASSERT_EQ (type == juce::dsp::StateVariableTPTFilterType::highpass ? out.highPass : out.lowPass, expected)
                        << rate << " Hz, cut-off " << cutoff << ", sample " << i;
                }
            }
        }
    }
}

TEST (InputFilterSection, SettledStereoChunkMatchesThePerSampleStep)
{
    // Weights part-way and at both ends, so each filter's output and state matter.
    for (auto [hpfOn, lpfOn] : { std::pair (0.0f, 0.0f), std::pair (1.0f, 1.0f), std::pair (0.3f, 0.8f) })
    {
        InputFilterSection perSample, settled;
        for (auto* section : { &perSample, &settled })
            section->prepare (44100.0, 512, 150.0f, 3000.0f);

        std::mt19937 random (7);
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        for (size_t n : { 1u, 2u, 37u, 512u })
        {
            std::vector<float> gain (n, 0.7f), hpf (n, 150.0f), lpf (n, 3000.0f), hOn (n, hpfOn), lOn (n, lpfOn);
            for (size_t i = 0; i < n; ++i)
                hOn[i] = hpfOn * (float) (i + 1) / (float) n;
            const InputFilterSection::Ramps ramps { gain.data(), hpf.data(), lpf.data(), hOn.data(), lOn.data() };

            std::vector<float> left (n), right (n);
            for (size_t i = 0; i < n; ++i)
            {
                left[i] = unit (random);
                right[i] = unit (random);
            }
            auto fastLeft = left, fastRight = right;

            perSample.startChunk (ramps, (int) n, 2, true, false);
            for (size_t i = 0; i < n; ++i)
            {
                float frame[] { left[i], right[i] };
                perSample.process<2> ((int) i, frame);
                left[i] = frame[0];
                right[i] = frame[1];
            }

            settled.startChunk (ramps, (int) n, 2, true, false);
            ASSERT_TRUE (settled.isSettledStereo());
            settled.processSettledStereo (fastLeft.data(), fastRight.data(), (int) n);

            for (size_t i = 0; i < n; ++i)
            {
                ASSERT_EQ (fastLeft[i], left[i]) << "chunk of " << n << ", sample " << i;
                ASSERT_EQ (fastRight[i], right[i]) << "chunk of " << n << ", sample " << i;
            }
        }
    }
}
