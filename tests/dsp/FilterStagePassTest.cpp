// warm, clara and fx run a slice in passes; each must give exactly the samples of stepping its
// sections frame by frame, whatever the slice lengths, the channel count, the mode and the mix.
#include "StageSignals.h"
#include "dsp/ClaraStage.h"
#include "dsp/Curves.h"
#include "dsp/FxStage.h"
#include "dsp/WarmStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Qorvane::dsp;
using kavro::test::StageControl;
namespace ModeBlend = kavro::test::ModeBlend;

namespace
{
constexpr double fs = 48000.0;

// The stages' arithmetic one frame at a time: sections stepped per frame in lanes
// {left, right, left, right}, the paths blended and the result mixed over the dry frame.
struct WarmReference
{
    Biquad shelfHighPass, peak, lowPass;

    WarmReference()
    {
        using namespace FilterDesign;
        assign (shelfHighPass, lowShelf (130.0, fs, 1.4125375, 1.1885022), highPass (22.5, fs, 0.5));
        assign (peak, FilterDesign::peak (1000.0, fs, 1.0901845, 0.3));
        assign (lowPass, FilterDesign::lowPass (4000.0, fs, 1.4144271226587684));
    }

    Float4 wet (Float4 x, const StageControl& c)
    {
        const auto out = shelfHighPass.process (x);
        const auto v = lowPass.process (Lanes::lowHalves (peak.process (Lanes::lowHalves (out))));
        const auto modern = Lanes::highHalves (out);
        return modern + (v - modern) * c.mode;
    }
};

struct ClaraReference
{
    IirSection peaks;

    ClaraReference()
    {
        const auto rate = (float) fs;
        FilterDesign::assign (peaks, FilterDesign::peak (3000.0f, rate, 1.1885022f, 0.707f),
                              FilterDesign::peak (2400.0f, rate, 1.3335215f, 0.9f));
    }

    Float4 wet (Float4 x, const StageControl& c)
    {
        const auto out = peaks.process (x);
        return c.vintageActive ? out + (Lanes::highHalves (out) - out) * c.mode : out;
    }
};

struct FxReference
{
    IirSection highPasses, lowPasses;

    FxReference()
    {
        using namespace FilterDesign;
        const auto rate = (float) fs;
        const auto damping = 1.4144272f;
        assign (highPasses, normalised (highPass (175.0f, rate, damping)), normalised (highPass (250.0f, rate, damping)));
        assign (lowPasses, normalised (lowPass (1500.0f, rate, damping)), normalised (lowPass (1100.0f, rate, damping)));
    }

    Float4 wet (Float4 x, const StageControl& c)
    {
        const auto out = lowPasses.process (highPasses.process (x));
        if (! c.vintageActive)
            return out;
        const auto band = Lanes::highHalves (out);
        const auto vintage = band + (padeTanh (1.8f, band) - band) * 0.35f;
        return out + (vintage - out) * c.mode;
    }
};

template <typename Reference>
void referenceFrame (Reference& r, float* frame, int numChannels, const StageControl& c)
{
    if (c.mix <= stageSilentMix)
        return;
    const auto right = numChannels > 1 ? frame[1] : 0.0f;
    const Float4 x { frame[0], right, frame[0], right };
    const auto y = x + (r.wet (x, c) - x) * c.mix;
    for (int ch = 0; ch < numChannels; ++ch)
        frame[ch] = y[ch];
}

enum class Mode { modern, vintage, moving };
enum class Mix { rampsInAndOut, flickers };

constexpr int totalFrames = 3000;

// Ramps up from silence, holds, falls back through the silent threshold, rests and rises again;
// or flickers around the threshold every few samples.
std::vector<float> mixCurve (Mix shape)
{
    std::vector<float> mix (totalFrames);
    for (int n = 0; n < totalFrames; ++n)
    {
        float m;
        if (shape == Mix::flickers)
            m = (n / 3 + n / 7) % 2 == 0 ? 0.0001f : 0.0002f + 0.3f * (float) (n % 5);
        else if (n < 100)
            m = 0.0f;
        else if (n < 600)
            m = (float) (n - 100) / 500.0f;
        else if (n < 1200)
            m = 1.0f;
        else if (n < 1700)
            m = std::max (0.0f, 1.0f - (float) (n - 1200) / 450.0f);
        else if (n < 1900)
            m = 0.0f;
        else
            m = std::min (1.0f, (float) (n - 1900) / 960.0f);
        mix[(size_t) n] = m;
    }
    return mix;
}

std::vector<float> modeCurve (Mode mode)
{
    std::vector<float> m (totalFrames);
    for (int n = 0; n < totalFrames; ++n)
        m[(size_t) n] = mode == Mode::modern ? 0.0f
                      : mode == Mode::vintage ? 1.0f
                                              : std::clamp ((float) (n - 700) / 1440.0f, 0.0f, 1.0f);
    return m;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Renders loud noise through the stage in chunks of chunkLength, a slice at a time as the chain
// does, and through the reference frame by frame; every sample must match bit for bit.
template <typename Stage, typename Reference, int numChannels>
void expectSameSamples (int chunkLength, Mode modeShape, Mix mixShape)
{
    Stage stage;
    stage.prepare (fs);
    Reference reference;

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.9f, 0.9f);
    std::vector<float> input[2];
    for (auto& channel : input)
        for (int n = 0; n < totalFrames; ++n)
            channel.push_back (noise (random));
    std::vector<float> output[2] { input[0], input[1] };
    const auto mix = mixCurve (mixShape);
    const auto mode = modeCurve (modeShape);

    for (int start = 0; start < totalFrames; start += chunkLength)
    {
        const auto n = std::min (chunkLength, totalFrames - start);
        const auto moving = ModeBlend::isMoving (false, mode.data() + start, n);
        const StageRamps ramps { mix.data() + start, mode.data() + start, moving };
        forEachSlice (n, [&] (int sliceStart, int sliceLength) {
            float* const slice[2] { output[0].data() + start + sliceStart, output[numChannels - 1].data() + start + sliceStart };
            stage.template process<numChannels> (slice, sliceLength, ramps.from (sliceStart));
        });

        for (int i = start; i < start + n; ++i)
        {
            const auto at = (size_t) i;
            float frame[2] { input[0][at], input[1][at] };
            referenceFrame (reference, frame, numChannels, { mix[at], mode[at], ModeBlend::vintageActive (mode[at], moving) });
            for (int ch = 0; ch < numChannels; ++ch)
                ASSERT_TRUE (sameBits (output[ch][at], frame[ch]))
                    << "sample " << i << ", channel " << ch << ": " << output[ch][at] << " instead of " << frame[ch];
        }
    }
}

template <typename Stage, typename Reference>
void expectSameSamplesEverywhere()
{
    for (int chunkLength : { 1, 2, 3, 4, 127, 128, 129, 1000 })
        for (auto mode : { Mode::modern, Mode::vintage, Mode::moving })
            for (auto mix : { Mix::rampsInAndOut, Mix::flickers })
            {
                SCOPED_TRACE (testing::Message() << "chunks of " << chunkLength << ", mode " << (int) mode << ", mix " << (int) mix);
                expectSameSamples<Stage, Reference, 1> (chunkLength, mode, mix);
                expectSameSamples<Stage, Reference, 2> (chunkLength, mode, mix);
            }
}
} // namespace

TEST (FilterStagePasses, WarmMatchesItsPerFrameSteps) { expectSameSamplesEverywhere<WarmStage, WarmReference>(); }
TEST (FilterStagePasses, ClaraMatchesItsPerFrameSteps) { expectSameSamplesEverywhere<ClaraStage, ClaraReference>(); }
TEST (FilterStagePasses, FxMatchesItsPerFrameSteps) { expectSameSamplesEverywhere<FxStage, FxReference>(); }
