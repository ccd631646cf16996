#include "StageSignals.h"
#include "dsp/ClaraStage.h"
#include "dsp/FxStage.h"
#include "dsp/GritStage.h"
#include "dsp/TrafoStage.h"
#include "dsp/TubeStage.h"
#include "dsp/WarmStage.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;
#include <memory>

using namespace kavro::test;

namespace
{
// One stage behind a common face: prepared for a rate, then stepped one stereo frame at a time.
struct AnyStage
{
    virtual ~AnyStage() = default;
    virtual void prepare (double sampleRate) = 0;
    virtual void step (float* frame, const StageControl& control) = 0;
};

template <typename Stage>
struct Plain : AnyStage
{
    Stage stage;
    void prepare (double sampleRate) override { stage.prepare (sampleRate); }
    void step (float* frame, const StageControl& control) override { stepFrame<2> (stage, frame, control); }
};

struct Trafo : AnyStage
{
    TrafoStage stage;
    void prepare (double sampleRate) override
    {
        stage.prepare (sampleRate);
        const float ones[2] { 1.0f, 1.0f };
        stage.beginChunk (ones, 2, false);
    }
    void step (float* frame, const StageControl& control) override { stepFrame<2> (stage, frame, control); }
};

struct Tube : AnyStage
{
    TubeStage stage;
    void prepare (double) override { stage.prepare(); }
    void step (float* frame, const StageControl& control) override { stepFrame<2> (stage, frame, control); }
};

struct Grit : AnyStage
{
    GritStage stage;
    void prepare (double sampleRate) override { stage.prepare (sampleRate); }
    void step (float* frame, const StageControl& control) override
    {
        const float modeMix[1] { control.mode };
        stage.beginChunk (modeMix, 1);
        stepFrame<2> (stage, frame, control, GritStage::Ceiling { 0.9998849f, -0.001f });
    }
};

std::unique_ptr<AnyStage> makeStage (int index)
{
    switch (index)
    {
        case 0: return std::make_unique<Plain<WarmStage>>();
        case 1: return std::make_unique<Plain<ClaraStage>>();
        case 2: return std::make_unique<Trafo>();
        case 3: return std::make_unique<Tube>();
        case 4: return std::make_unique<Grit>();
        default: return std::make_unique<Plain<FxStage>>();
    }
}

const char* const stageNames[] { "warm", "clara", "trafo", "tube", "grit", "fx" };
constexpr int numStages = 6;
} // namespace

TEST (EveryStage, StableAndFiniteAtEverySampleRate)
{
    // White noise at 0 dBFS for 0.2 s, then 2 s of silence: every output is finite, bounded and
    // never subnormal, and the tail has fallen under -100 dBFS. (Not to exact zeros: the warm
    // high-pass, with poles close to 1, can keep a float rounding cycle near -110 dBFS.)
    juce::ScopedNoDenormals noDenormals;
    for (double fs : { 11025.0, 12000.0, 16000.0, 22050.0, 44100.0, 96000.0, 192000.0 })
        for (int s = 0; s < numStages; ++s)
            for (float mode : { 0.0f, 1.0f })
            {
                auto stage = makeStage (s);
                stage->prepare (fs);
                juce::Random random (42);
                const auto loud = (int) (0.2 * fs), total = (int) (2.2 * fs);
                float largest = 0.0f;
                float tail = 0.0f;
                for (int n = 0; n < total; ++n)
                {
                    const auto v = n < loud ? random.nextFloat() * 2.0f - 1.0f : 0.0f;
                    float frame[2] { v, -v };
                    stage->step (frame, { 1.0f, mode, mode > 0.0f });
                    ASSERT_TRUE (isNormalOrZero (frame[0]) && isNormalOrZero (frame[1]))
                        << stageNames[s] << " at " << fs << " Hz, mode " << mode << ", sample " << n;
                    largest = std::max ({ largest, std::abs (frame[0]), std::abs (frame[1]) });
                    if (n > total - (int) (0.1 * fs))
                        tail = std::max ({ tail, std::abs (frame[0]), std::abs (frame[1]) });
                }
                EXPECT_LT (largest, 4.0f) << stageNames[s] << " at " << fs << " Hz, mode " << mode;
                EXPECT_LT (tail, 0.00001f) << stageNames[s] << " at " << fs << " Hz, mode " << mode;
            }
}

TEST (EveryStage, SilenceInGivesExactZerosOut)
{
    for (int s = 0; s < numStages; ++s)
        for (float mode : { 0.0f, 0.4f, 1.0f })
        {
            auto stage = makeStage (s);
            stage->prepare (48000.0);
            for (int n = 0; n < 4800; ++n)
            {
                float frame[2] { 0.0f, 0.0f };
                stage->step (frame, { std::min (1.0f, (float) n / 960.0f), mode, true });
                ASSERT_EQ (frame[0], 0.0f) << stageNames[s] << ", mode " << mode;
                ASSERT_EQ (frame[1], 0.0f) << stageNames[s] << ", mode " << mode;
            }
        }
}

TEST (EveryStage, ModeBlendIsContinuous)
{
    // 0.5 s Modern, the 30 ms mode ramp (1440 steps at 48 kHz), 0.5 s Vintage, on a 200 Hz sine
    // at -3 dBFS. During the ramp no step between samples exceeds the larger step of the two
    // settled variants by more than the blend itself can add: |yV - yM| / 1440 per sample.
    const int settle = 24000, ramp = 1440;
    const auto input = sine (200.0, 0.708, fs, 2 * settle + ramp);
    for (int s = 0; s < numStages; ++s)
    {
        auto stage = makeStage (s);
        stage->prepare (fs);
        std::vector<float> out (input.size());
        for (size_t n = 0; n < input.size(); ++n)
        {
            const auto i = (int) n - settle;
            const auto mode = i < 0 ? 0.0f : std::min (1.0f, (float) (i + 1) / (float) ramp);
            float frame[2] { input[n], input[n] };
            stage->step (frame, { 1.0f, mode, mode > 0.00001f || (i >= 0 && i < ramp) });
            out[n] = frame[0];
        }
        const auto settled = std::max (largestStep (out, settle / 2, (size_t) settle),
                                       largestStep (out, (size_t) (settle + ramp + settle / 2), out.size()));
        const auto during = largestStep (out, (size_t) settle - 1, (size_t) (settle + ramp + 1));
        EXPECT_LE (during, settled * 1.02f + 2.0f / (float) ramp) << stageNames[s];
    }
}
