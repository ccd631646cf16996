// trafo's oscillators must run exactly as JUCE's table oscillator does, glides included.
#include "dsp/SineLfo.h"

#include <gtest/gtest.h>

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
            ASSERT_EQ (lfo.processSample(), reference.processSample (0.0f)) << rate << " Hz, sample " << i;
        }
    }
}
