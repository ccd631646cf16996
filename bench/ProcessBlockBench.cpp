// processBlock at 48 kHz, stereo, 512-sample blocks: at the default state and with automation moving.
#include "processor/KavroAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void runProcessBlock (benchmark::State& state, bool automate)
{
    KavroAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> noise (4 * blockSize);
    for (auto& x : noise)
        x = 1.4f * unit (random) - 0.7f;

    auto& parameters = processor.getParameters();
    int block = 0;

    for (auto _ : state)
    {
        // A fresh block of input is part of the timed work: a copy, far cheaper than the chain.
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, noise.data() + (block % 3) * blockSize + c, blockSize);
        if (automate)
        {
            // Gains, ceiling, release and filter settings glide; switches flip now and then.
            state.PauseTiming();
            for (auto* id : { "inGainDb", "outGainDb", "clampCeilDb", "releaseMs", "inputHpf", "inputLpf" })
                processor.apvts.getParameter (id)->setValueNotifyingHost (unit (random));
            if (block % 16 == 0)
                parameters[block / 16 % parameters.size()]->setValueNotifyingHost (unit (random));
            state.ResumeTiming();
        }
        ++block;

        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    const auto samples = (double) state.iterations() * blockSize;
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}

void defaultState (benchmark::State& state) { runProcessBlock (state, false); }
void automationMoving (benchmark::State& state) { runProcessBlock (state, true); }
} // namespace

BENCHMARK (defaultState)->UseRealTime();
BENCHMARK (automationMoving)->UseRealTime();

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
