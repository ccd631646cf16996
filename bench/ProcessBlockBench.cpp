// processBlock at 48 kHz, stereo, 512-sample blocks: at the default state, with automation moving,
// with every character stage on in each mode, and with the mode blend moving all the time.
#include "common/TempHome.h"
#include "processor/KavroAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

enum class Stages { off, modern, vintage, modeMoving };

const char* const stageIds[] { ParamIds::warm, ParamIds::clara, ParamIds::trafo, ParamIds::tube, ParamIds::grit, ParamIds::fx };

// Every stage on, or only stageIds[onlyStage].
void setStages (KavroAudioProcessor& processor, Stages stages, int onlyStage)
{
    if (stages == Stages::off)
        return;
    for (int s = 0; s < 6; ++s)
        if (onlyStage < 0 || s == onlyStage)
            processor.apvts.getParameter (stageIds[s])->setValueNotifyingHost (1.0f);
    processor.apvts.getParameter (ParamIds::mode)->setValueNotifyingHost (stages == Stages::vintage ? 1.0f : 0.0f);
}

void runProcessBlock (benchmark::State& state, bool automate, Stages stages = Stages::off, int onlyStage = -1)
{
    KavroAudioProcessor processor;
    setStages (processor, stages, onlyStage);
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
        // A new mode every 1536 samples: the 30 ms (1440-sample) blend hardly ever rests.
        if (stages == Stages::modeMoving && block % 3 == 0)
            processor.apvts.getParameter (ParamIds::mode)->setValueNotifyingHost ((float) (block / 3 % 2));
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
void allStagesOnModern (benchmark::State& state) { runProcessBlock (state, false, Stages::modern); }
void allStagesOnVintage (benchmark::State& state) { runProcessBlock (state, false, Stages::vintage); }
void modeBlendMoving (benchmark::State& state) { runProcessBlock (state, false, Stages::modeMoving); }
void oneStageOn (benchmark::State& state)
{
    runProcessBlock (state, false, state.range (1) != 0 ? Stages::vintage : Stages::modern, (int) state.range (0));
}
} // namespace

BENCHMARK (defaultState)->UseManualTime();
BENCHMARK (automationMoving)->UseManualTime();
BENCHMARK (allStagesOnModern)->Name ("all stages on, Modern")->UseManualTime();
BENCHMARK (allStagesOnVintage)->Name ("all stages on, Vintage")->UseManualTime();
BENCHMARK (modeBlendMoving)->Name ("mode blend moving")->UseManualTime();
// One stage alone (0 warm, 1 clara, 2 trafo, 3 tube, 4 grit, 5 fx), Modern (0) and Vintage (1).
BENCHMARK (oneStageOn)->Name ("one stage on")->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { 0, 1 } })->UseManualTime();

int main (int argc, char** argv)
{
    // The processor installs its factory presets under HOME: keep them out of the real one.
    const kavro::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
