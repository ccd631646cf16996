// The clamp over whole chunks, a slice at a time as the chain runs it, against a frame-by-frame
// reference of the same arithmetic.
#include "GainStageSignals.h"
#include "dsp/Clamp.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;
using namespace kavro::test;

namespace
{
// The clamp one frame at a time, written out plainly.
struct ReferenceClamp : ReferenceGains
{
    // One sample's control values. The test fills it from the same vectors it hands the clamp, so
    // both sides work from identical numbers.
    struct Frame
    {
        float ceiling, shapeCeiling, release, gritMix;
    };

    // Up to the knee y passes unchanged; above it tanh bends the rest towards the ceiling, joining
    // with slope 1. Round at ceiling 0.5 has its knee at 0.41 and span 0.09, so y = 0.5 gives 0.41
    // + 0.09 x tanh (1) = 0.4785.
    static float shapeKnee (float y, int shape, float ceiling)
    {
        if (shape == Clamp::hard)
            return std::clamp (y, -ceiling, ceiling);

        const auto knee = (shape == Clamp::soft ? 0.92f : 0.82f) * ceiling;
        const auto magnitude = std::abs (y);
        if (ceiling <= 1.0e-9f || magnitude <= knee)
            return y;

        // The floor keeps the division finite when a tiny ceiling leaves almost no room above the
        // knee; the min below then still holds the result to the ceiling.
        const auto span = std::max (ceiling - knee, 1.0e-9f);
        return std::copysign (std::min (ceiling, knee + span * preciseTanh ((magnitude - knee) / span)), y);
    }

    // Attack is immediate, release a one-pole glide back. Level 1 at ceiling 0.5 sets the gain to
    // 0.5 at once; a silent sample at release 0.999 then lifts it to 0.999 x 0.5 + 0.001 = 0.5005.
    // The gain never rises past its target, so level times gain stays at the ceiling, rounding
    // aside.
    static void stepGain (float& gain, float level, float ceiling, float release)
    {
        const auto target = level > ceiling ? ceiling / std::max (level, 1.0e-20f) : 1.0f;
        gain = target < gain ? target : release * gain + (1.0f - release) * target;
    }

    static float gainRatio (float out, float in)
    {
        const auto magnitude = std::abs (in);
        // Near silence has no meaningful ratio, and an output no smaller than its input is no
        // reduction; both count as gain 1.
        if (magnitude <= 1.0e-20f || std::abs (out) >= magnitude)
            return 1.0f;
        return std::clamp (std::abs (out / in), 0.000001f, 1.0f);
    }

    float output (float x, float gain, const Frame& f) const
    {
        const auto y = x * gain;
        auto out = shapeKnee (y, shape, f.shapeCeiling);
        // Hard and soft lean towards the round knee by gritMix; round itself has nothing to blend
        // to. Hard at ceiling 0.5 with y = 0.5 and gritMix 0.4 gives 0.5 + (0.4785 - 0.5) x 0.4 =
        // 0.4914.
        if (shape < Clamp::round && f.gritMix != 0.0f)
            out += (shapeKnee (y, Clamp::round, f.shapeCeiling) - out) * f.gritMix;
        return out;
    }

    void note (int channel, float gainUsed, float out, float in)
    {
        // The ratio catches what the knee takes away beyond the gain: a gain of 1 with 0.5 shaped
        // to 0.4785 is noted as 0.957.
        lowest[channel] = std::min ({ lowest[channel], gainUsed, gainRatio (out, in) });
    }

    float mono (float x, const Frame& f)
    {
        // The gain steps on this sample before it is applied, so a peak is already reduced on its
        // own sample.
        stepGain (linked, std::abs (x), f.ceiling, f.release);
        const auto out = output (x, linked, f);
        note (0, linked, out, x);
        return out;
    }

    void stereo (float& l, float& r, const Frame& f, LinkPath path, float dualMono)
    {
        // Copied first, because l and r are overwritten with the linked result while the dual mono
        // side and the notes still need the input.
        const auto inL = l, inR = r;
        float gainL = 1.0f, gainR = 1.0f;

        // Only the envelopes the path uses are stepped: linked stands still on the dual mono path,
        // left and right on the linked one, and a blend steps all three.
        if (path != LinkPath::dualMono)
        {
            // The louder channel sets the gain of both. From rest, 1 and 0.25 at ceiling 0.5 both
            // get 0.5, where dual mono would leave the quieter one at 1.
            stepGain (linked, std::max (std::abs (inL), std::abs (inR)), f.ceiling, f.release);
            gainL = gainR = linked;
            l = output (inL, linked, f);
            r = output (inR, linked, f);
        }
        if (path != LinkPath::linked)
        {
            stepGain (left, std::abs (inL), f.ceiling, f.release);
            stepGain (right, std::abs (inR), f.ceiling, f.release);
            const auto dualL = output (inL, left, f);
            const auto dualR = output (inR, right, f);
            if (path == LinkPath::dualMono)
            {
                l = dualL;
                r = dualR;
                gainL = left;
                gainR = right;
            }
            else
            {
                // The finished outputs are blended, not the gains before shaping, because the knee
                // is not linear. In the example above, hard with dualMono 0.37, the right channel
                // becomes 0.125 + (0.25 - 0.125) x 0.37 = 0.17125.
                l += (dualL - l) * dualMono;
                r += (dualR - r) * dualMono;
                gainL = linked + (left - linked) * dualMono;
                gainR = linked + (right - linked) * dualMono;
            }
        }
        note (0, gainL, l, inL);
        note (1, gainR, r, inR);
    }

    int shape = Clamp::hard;
};

} // namespace

// Runs 12 cases x 3 shapes x 3 signals x 7 chunk lengths, each with a new reference and a new
// clamp, so no gain carries over between combinations.
TEST (Clamp, ChunksGiveExactlyTheFrameByFrameResult)
{
    struct Case
    {
        const char* name;
        int channels;
        Curve dualMono, ceiling, release, gritMix;
    };
    const Case cases[] {
        { "mono", 1, { 0, 0 }, { 0.5f, 0.5f }, { 0.999f, 0.999f }, { 0, 0 } },
        { "mono, all moving", 1, { 0, 0 }, { 0.9f, 0.3f }, { 0.98f, 0.9995f }, { 0, 1 } },
        { "linked", 2, { 0, 0 }, { 0.5f, 0.5f }, { 0.999f, 0.999f }, { 0, 0 } },
        { "linked, fast release", 2, { 0, 0 }, { 0.7f, 0.7f }, { 0.3f, 0.3f }, { 0.4f, 0.4f } },
        { "dual mono", 2, { 1, 1 }, { 0.5f, 0.5f }, { 0.999f, 0.999f }, { 0, 0 } },
        { "dual mono, all moving", 2, { 1, 1 }, { 0.3f, 0.9f }, { 0.9995f, 0.98f }, { 1, 0 } },
        { "blended, held", 2, { 0.37f, 0.37f }, { 0.6f, 0.6f }, { 0.99f, 0.99f }, { 0.5f, 0.5f } },
        { "to dual mono", 2, { 0, 1 }, { 0.9f, 0.3f }, { 0.98f, 0.9995f }, { 0, 1 } },
        { "to linked", 2, { 1, 0 }, { 0.5f, 0.5f }, { 0.999f, 0.999f }, { 1, 0 } },
        // At rest while grit's mix starts or stops moving: on edge samples the shortcut for a
        // clamp at rest must give exactly the full path.
        { "mono at rest, grit moving", 1, { 0, 0 }, { 0.5f, 0.5f }, { 0.999f, 0.999f }, { 0, 0.3f } },
        { "linked at rest, grit stopping", 2, { 0, 0 }, { 1, 1 }, { 0.999f, 0.999f }, { 0.3f, 0 } },
        { "dual mono at rest, grit moving", 2, { 1, 1 }, { 0.7f, 0.7f }, { 0.999f, 0.999f }, { 0, 0.3f } },
    };

    for (const auto& c : cases)
        for (int shape : { Clamp::hard, Clamp::soft, Clamp::round })
            for (auto signal : { SignalKind::noise, SignalKind::sine, SignalKind::edge })
                for (int chunkLength : { 1, 3, 4, 127, 128, 129, 512 })
                {
                    SCOPED_TRACE (testing::Message() << c.name << ", shape " << shape << ", signal " << (int) signal
                                                     << ", chunks of " << chunkLength);
                    const auto ceiling = c.ceiling.render (0.99426007f);
                    const auto shapeCeiling = c.ceiling.render (0.9998849f);
                    const auto release = c.release.render();
                    const auto gritMix = c.gritMix.render();
                    std::vector<float> restingLevel (length);
                    // Up to this level neither the gain nor a knee acts, whatever the shape: 0.82
                    // is the round knee, the lowest of them. With both ceilings near 0.5 it is
                    // about 0.41.
                    for (size_t i = 0; i < restingLevel.size(); ++i)
                        restingLevel[i] = std::min (ceiling[i], 0.82f * shapeCeiling[i]);

                    std::vector<float> expected[2] { testSignal (signal, 0, restingLevel), testSignal (signal, 1, restingLevel) };
                    // Both sides work in place, so each needs its own copy of the same input.
                    std::vector<float> actual[2] { expected[0], expected[1] };
                    ReferenceClamp reference;
                    reference.shape = shape;
                    Clamp clamp;
                    clamp.setShape (shape);
                    const auto dualMono = c.dualMono.render();

                    expectChunksMatchReference (
                        clamp, clamp.clampGain, reference, c.channels, chunkLength, c.dualMono, expected, actual, [] (int, int) {},
                        [&] (int i, LinkPath path) {
                            const auto s = (size_t) i;
                            const ReferenceClamp::Frame frame { ceiling[s], shapeCeiling[s], release[s], gritMix[s] };
                            if (c.channels == 1)
                                expected[0][s] = reference.mono (expected[0][s], frame);
                            else
                                reference.stereo (expected[0][s], expected[1][s], frame, path, dualMono[s]);
                        },
                        [&] (float* const* slice, int start, int sliceStart, int sliceLength, int n, LinkPath path) {
                            // The pointers start at the chunk, not at the slice; from (sliceStart)
                            // moves them on, so every slice reads the control values of its own
                            // samples.
                            const Clamp::Controls controls { held (ceiling, start, n), held (shapeCeiling, start, n),
                                                             held (release, start, n), gritMix.data() + start, dualMono.data() + start };
                            if (c.channels == 1)
                                clamp.process<1> (slice, sliceLength, controls.from (sliceStart), path);
                            else
                                clamp.process<2> (slice, sliceLength, controls.from (sliceStart), path);
                        });
                }
}
