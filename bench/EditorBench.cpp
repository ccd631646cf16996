// The main editor's costs: opening it with its first full paint (the first time in the process,
// which decodes the art and loads the fonts, and again), a full repaint, and one meter frame with
// audio running (the ticker's tick and the repaint of the meters' own areas), at 100 and 200 percent.
#include "common/TempHome.h"
#include "dsp/AudioEngine.h"
#include "editor/KavroAudioProcessorEditor.h"
#include "processor/KavroAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

// Paints the editor's area into an image of the scale, as the window's repaint does.
void paint (KavroAudioProcessorEditor& editor, juce::Image& image, float scale, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (area);
    editor.paintEntireComponent (g, false);
}

juce::Image windowImage (float scale)
{
    return { juce::Image::ARGB, juce::roundToInt (800.0f * scale), juce::roundToInt (480.0f * scale), true };
}

void openWithFirstPaint (benchmark::State& state)
{
    KavroAudioProcessor processor;
    const auto scale = scaleOf (state);

    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto editor = std::make_unique<KavroAudioProcessorEditor> (processor);
        auto image = windowImage (scale);
        paint (*editor, image, scale, editor->getLocalBounds());
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        editor.reset();
    }
}

void fullRepaint (benchmark::State& state)
{
    KavroAudioProcessor processor;
    KavroAudioProcessorEditor editor (processor);
    const auto scale = scaleOf (state);
    auto image = windowImage (scale);
    paint (editor, image, scale, editor.getLocalBounds());

    for (auto _ : state)
        paint (editor, image, scale, editor.getLocalBounds());
}

// Audio running: a new block and a moving level every frame.
void meterFrame (benchmark::State& state)
{
    KavroAudioProcessor processor;
    KavroAudioProcessorEditor editor (processor);
    const auto scale = scaleOf (state);
    auto image = windowImage (scale);
    paint (editor, image, scale, editor.getLocalBounds());
    int frame = 0;

    for (auto _ : state)
    {
        const auto level = -40.0f + 30.0f * (float) (frame++ % 7) / 6.0f;
        processor.publishMeters ({ { level, level - 3.0f }, { level / 4.0f, level / 5.0f } });
        QorUiTicker::getInstance().timerCallback();
        for (juce::Component* meter : { static_cast<juce::Component*> (&editor.levelMeter), static_cast<juce::Component*> (&editor.gainReductionMeter) })
            paint (editor, image, scale, meter->getBounds());
    }
}

BENCHMARK (openWithFirstPaint)->Name ("first open in the process, and its first paint")->Arg (100)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (openWithFirstPaint)->Name ("open and first paint")->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (fullRepaint)->Name ("full repaint")->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (meterFrame)->Name ("meter frame")->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    const kavro::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
