// trafo's oscillators must run exactly as JUCE's table oscillator does, glides included.
#include "dsp/SineLfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
float nextValue (Qorvane::dsp::SineLfo& lfo)
{
    float value;
    lfo.render (&value, 1);
    return value;
}
} // namespace

TEST (SineLfo, MatchesJuceOscillatorBitForBit)
{
    for (double rate : { 11025.0, 48000.0, 192000.0 })
    {
        juce::dsp::Oscillator<float> reference;
        reference.prepare ({ rate, 512, 1 });
        reference.setFrequency (0.25f, true);
        reference.initialise ([] (float x) { return std::sin (x); }, 128);

        Qorvane::dsp::SineLfo lfo;
        lfo.prepare (rate);
        lfo.setFrequency (0.25f, true);

        // A long stretch at rest, then glides to a drifted rate, a reset and a jump.
        for (int i = 0; i < 3 * (int) rate; ++i)
        {
            if (i == (int) rate)
            {
                reference.setFrequency (0.251f);
                lfo.setFrequency (0.251f);
            }
            if (i == 2 * (int) rate)
            {
                reference.reset();
                lfo.reset();
                reference.setFrequency (40.0f, true);
                lfo.setFrequency (40.0f, true);
            }
            ASSERT_EQ (nextValue (lfo), reference.processSample (0.0f)) << rate << " Hz, sample " << i;
        }
    }
}

TEST (SineLfo, RendersRunsAsItsSamplesBitForBit)
{
    // Runs of every length around the groups of four, with new rates between runs: glides that
    // restart half way, finish inside a run or run past its end, a jump, a reset.
    const int lengths[] { 1, 2, 3, 4, 5, 7, 64, 127, 128, 129, 1000 };
    for (double rate : { 11025.0, 48000.0 })
    {
        juce::dsp::Oscillator<float> reference;
        reference.prepare ({ rate, 1024, 1 });
        reference.setFrequency (0.25f, true);
        reference.initialise ([] (float x) { return std::sin (x); }, 128);

        Qorvane::dsp::SineLfo lfo;
        lfo.prepare (rate);
        lfo.setFrequency (0.25f, true);

        juce::Random random (3);
        std::vector<float> values (1000);
        for (int run = 0, done = 0; done < 4 * (int) rate; ++run)
        {
            const auto n = lengths[run % 11];
            if (run % 7 < 4)
            {
                const auto frequency = (run % 29 == 28 ? 300.0f : 0.25f) * (1.0f + 0.01f * random.nextFloat());
                const auto force = run % 13 == 12;
                reference.setFrequency (frequency, force);
                lfo.setFrequency (frequency, force);
            }
            if (run % 97 == 96)
            {
                reference.reset();
                lfo.reset();
            }

            lfo.render (values.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const auto expected = reference.processSample (0.0f);
                ASSERT_EQ (std::memcmp (&values[(size_t) i], &expected, sizeof (float)), 0)
                    << rate << " Hz, run " << run << ", value " << i << ": " << values[(size_t) i] << " vs " << expected;
            }
            done += n;
        }
    }
}
