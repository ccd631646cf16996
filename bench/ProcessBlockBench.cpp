// processBlock at 48 kHz, stereo, 512-sample blocks: at the default state and with automation moving.
#include "processor/KavroAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

    // Only processBlock is timed; filling the block and moving the parameters are not.
    double seconds = 0.0;
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, noise.data() + (block % 3) * blockSize + c, blockSize);
        if (automate)
        {
            // Gains, ceiling, release and filter settings glide; switches flip now and then.
            for (auto* id : { "inGainDb", "outGainDb", "clampCeilDb", "releaseMs", "inputHpf", "inputLpf" })
                processor.apvts.getParameter (id)->setValueNotifyingHost (unit (random));
            if (block % 16 == 0)
                parameters[block / 16 % parameters.size()]->setValueNotifyingHost (unit (random));
        }
        ++block;

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (elapsed);
        seconds += elapsed;
    }

    const auto samples = (double) state.iterations() * blockSize;
    state.counters["ns_per_sample"] = seconds * 1.0e9 / samples;
    state.counters["realtime_factor"] = samples / sampleRate / seconds;
}

void defaultState (benchmark::State& state) { runProcessBlock (state, false); }
void automationMoving (benchmark::State& state) { runProcessBlock (state, true); }
} // namespace

BENCHMARK (defaultState)->UseManualTime();
BENCHMARK (automationMoving)->UseManualTime();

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
