/*
 * Builds test signals, plays them through an AudioEngine in blocks and measures what comes out. A
 * test sets params, calls prepare, then hands signals to run or render. The engine stays in the
 * harness, so a second render continues from the state the first one left, and meters keeps only
 * the values of the last block processed.
 */
#pragma once

#include "dsp/AudioEngine.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace kavro::test
{
using Signal = std::vector<std::vector<float>>;  // [channel][sample]

inline Signal constant (int channels, int numSamples, float value)
{
    return Signal ((size_t) channels, std::vector<float> ((size_t) numSamples, value));
}

inline Signal sine (int channels, int numSamples, double frequency, float amplitude, double sampleRate = 48000.0)
{
    Signal s = constant (channels, numSamples, 0.0f);
    // The phase comes from the index in double, so no error builds up over long signals; all
    // channels are identical.
    for (auto& channel : s)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = amplitude * (float) std::sin (2.0 * M_PI * frequency * (double) i / sampleRate);
    return s;
}

inline Signal noise (int channels, int numSamples, float amplitude, unsigned seed = 1)
{
    // One generator fills the channels in turn, so they differ from each other, yet the same seed
    // repeats the same signal.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-amplitude, amplitude);
    Signal s = constant (channels, numSamples, 0.0f);
    for (auto& channel : s)
        for (auto& x : channel)
            x = uniform (random);
    return s;
}

inline float peak (const std::vector<float>& x, size_t from = 0)
{
    float p = 0.0f;
    for (size_t i = from; i < x.size(); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

// Sums in double; from must lie below the size, or the mean divides by zero.
inline double rms (const std::vector<float>& x, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}

// Drives an AudioEngine as the processor does, on plain parameter values.
struct EngineHarness
{
    Qorvane::dsp::AudioEngine engine;
    Qorvane::dsp::EngineParameters params;
    Qorvane::dsp::BlockMeters meters;

    void prepare (double sampleRate = 48000.0, int blockSize = 512)
    {
        engine.prepare (sampleRate, blockSize, params);
    }

    // Processes the signal in place, block by block; beforeBlock may change the settings.
    void run (Signal& signal, int blockSize, const std::function<void (int offset)>& beforeBlock = {})
    {
        // The first channel sets the length, so the others must be at least as long.
        const auto length = (int) signal[0].size();
        for (int offset = 0; offset < length; offset += blockSize)
        {
            if (beforeBlock)
                beforeBlock (offset);
            // Room for two channels at most. The buffer refers to the signal's own memory, which
            // is how the output lands in place.
            float* channels[2] {};
            for (size_t c = 0; c < signal.size(); ++c)
                channels[c] = signal[c].data() + offset;
            // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and 488.
            juce::AudioBuffer<float> block (channels, (int) signal.size(), std::min (blockSize, length - offset));
            meters = engine.process (block, params);
        }
    }

    // Takes a copy, so the caller's signal stays as it was.
    Signal render (Signal signal, int blockSize = 512, const std::function<void (int offset)>& beforeBlock = {})
    {
        run (signal, blockSize, beforeBlock);
        return signal;
    }
};

// First index from which the signal stays within tolerance of value.
inline int settlesAt (const std::vector<float>& x, float value, float tolerance = 1.0e-6f)
{
    // Scans back from the end: { 0, 0.5, 1, 1 } with value 1 gives 2. If the last sample is
    // already outside, the result is the size.
    int index = (int) x.size();
    for (int i = (int) x.size() - 1; i >= 0 && std::abs (x[(size_t) i] - value) <= tolerance; --i)
        index = i;
    return index;
}
} // namespace kavro::test
