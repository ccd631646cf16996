// warm, clara and fx run a slice in passes; each must give exactly the samples of stepping its
// sections frame by frame, whatever the slice lengths, the channel count, the mode and the mix.
#include "StageChunks.h"
#include "dsp/ClaraStage.h"
#include "dsp/Curves.h"
#include "dsp/FxStage.h"
#include "dsp/WarmStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Qorvane::dsp;
using namespace kavro::test;

namespace
{
// Lanes 0 and 1 repeated in lanes 2 and 3.
Float4 lowHalves (Float4 x) { return __builtin_shufflevector (x, x, 0, 1, 0, 1); }

// The stages' arithmetic one frame at a time: sections stepped per frame in lanes
// {left, right, left, right}, the paths blended and the result mixed over the dry frame.
struct WarmReference
{
    Biquad shelfHighPass, peak, lowPass;

    WarmReference()
    {
        using namespace FilterDesign;
        // Lanes 0 and 1 get the shelf, lanes 2 and 3 the high-pass, so one step starts both paths.
        assign (shelfHighPass, lowShelf (130.0, fs, 1.4125375, 1.1885022), highPass (22.5, fs, 0.5));
        // The members peak and lowPass hide the design functions of the same names, hence the
        // qualified calls here and below.
        assign (peak, FilterDesign::peak (1000.0, fs, 1.0901845, 0.3));
        assign (lowPass, FilterDesign::lowPass (4000.0, fs, 1.4144271226587684));
    }

    Float4 wet (Float4 x, const StageControl& c)
    {
        const auto out = shelfHighPass.process (x);
        // Vintage runs shelf, peak, low-pass in series; Modern is the high-pass alone. Both are
        // stepped at every mode, so neither path's state is stale when the blend moves.
        const auto v = lowPass.process (lowHalves (peak.process (lowHalves (out))));
        const auto modern = Lanes::highHalves (out);
        return modern + (v - modern) * c.mode;
    }
};

struct ClaraReference
{
    IirSection peaks;

    ClaraReference()
    {
        // The designs are computed in float here, and in double for warm. The precision has to
        // match the stage's, because a coefficient that rounds differently changes the samples.
        const auto rate = (float) fs;
        FilterDesign::assign (peaks, FilterDesign::peak (3000.0f, rate, 1.1885022f, 0.707f),
                              FilterDesign::peak (2400.0f, rate, 1.3335215f, 0.9f));
    }

    Float4 wet (Float4 x, const StageControl& c)
    {
        const auto out = peaks.process (x);
        // Lanes 0 and 1 hold the 3 kHz peak, the high lanes the 2.4 kHz one. With 0.4 and 0.8 in
        // them, mode 0.25 gives 0.5. Both peaks are stepped even when the blend is skipped, so
        // Vintage can come in later with its state up to date.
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
        // The low lanes carry 175 Hz into 1500 Hz and the high lanes 250 Hz into 1100 Hz, so each
        // variant stays in its own lane pair through both sections.
        assign (highPasses, normalised (highPass (175.0f, rate, damping)), normalised (highPass (250.0f, rate, damping)));
        assign (lowPasses, normalised (lowPass (1500.0f, rate, damping)), normalised (lowPass (1100.0f, rate, damping)));
    }

    Float4 wet (Float4 x, const StageControl& c)
    {
        const auto out = lowPasses.process (highPasses.process (x));
        if (! c.vintageActive)
            return out;
        const auto band = Lanes::highHalves (out);
        // The saturation comes after both filters and bends only the output, never their state. A
        // band value of 0.5 saturates to about 0.4055, and 35 % of that change gives 0.4669.
        const auto vintage = band + (padeTanh (1.8f, band) - band) * 0.35f;
        return out + (vintage - out) * c.mode;
    }
};

template <typename Reference>
void referenceFrame (Reference& r, float* frame, int numChannels, const StageControl& c)
{
    // Returning before wet leaves the frame dry and also freezes the sections. The stage has to
    // freeze in the same way, or the samples would differ once the mix rises again.
    if (c.mix <= stageSilentMix)
        return;
    // A mono frame has no second sample to read; its right lanes run on zeros and are not copied
    // back.
    const auto right = numChannels > 1 ? frame[1] : 0.0f;
    const Float4 x { frame[0], right, frame[0], right };
    const auto y = x + (r.wet (x, c) - x) * c.mix;
    for (int ch = 0; ch < numChannels; ++ch)
        frame[ch] = y[ch];
}

// Loud noise through the stage and through its reference.
template <typename Stage, typename Reference>
void expectSameSamplesEverywhere()
{
    forEveryChunkingModeAndMix ([] (int channels, int chunkLength, const std::vector<float>& mode, const std::vector<float>& mix) {
        Stage stage;
        stage.prepare (fs);
        Reference reference;
        // Different seeds give the channels different signals, so swapped or shared channel state
        // shows up as a mismatch.
        const std::vector<float> input[2] { uniformNoise (0.9f, 7), uniformNoise (0.9f, 8) };
        // These stages need no set-up per chunk, so the hook does nothing.
        const auto noChunkSetUp = [] (int, int) {};
        const auto step = [&] (float* frame, int, const StageControl& c) { referenceFrame (reference, frame, channels, c); };
        // The channel count is a template argument of process, so the run-time value has to pick
        // between two instantiations.
        if (channels == 1)
            expectChunksMatchFrames<1> (input, mix, mode, chunkLength, noChunkSetUp,
                                        [&] (float* const* slice, int, int n, const StageRamps& ramps) { stage.template process<1> (slice, n, ramps); }, step);
        else
            expectChunksMatchFrames<2> (input, mix, mode, chunkLength, noChunkSetUp,
                                        [&] (float* const* slice, int, int n, const StageRamps& ramps) { stage.template process<2> (slice, n, ramps); }, step);
    });
}
} // namespace

// Each reference designs its own sections instead of reading the stage's, so a mismatch can come
// from a coefficient as well as from the order of the passes.
TEST (FilterStagePasses, WarmMatchesItsPerFrameSteps) { expectSameSamplesEverywhere<WarmStage, WarmReference>(); }
TEST (FilterStagePasses, ClaraMatchesItsPerFrameSteps) { expectSameSamplesEverywhere<ClaraStage, ClaraReference>(); }
TEST (FilterStagePasses, FxMatchesItsPerFrameSteps) { expectSameSamplesEverywhere<FxStage, FxReference>(); }
