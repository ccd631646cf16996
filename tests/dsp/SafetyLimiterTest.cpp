// The output gain and safety limiter over whole chunks, a slice at a time as the chain runs
// them, against a frame-by-frame reference of the same arithmetic.
#include "GainStageSignals.h"
#include "dsp/SafetyLimiter.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;
using namespace kavro::test;

namespace
{
// The limiter one frame at a time, written out plainly.
struct ReferenceLimiter : ReferenceGains
{
    struct Frame
    {
        float outGain, on, release, dualMono;
    };

    // The gain drops to its target in one frame but recovers as a one-pole. At twice the threshold
    // the target is 0.5 and a gain of 1 falls straight there; once the level is below the
    // threshold, a release of 0.999 gives 0.999 * 0.5 + 0.001 * 1 = 0.5005 on the next frame.
    static void stepGain (float& gain, float level, float release)
    {
        const auto target = level > limiterThreshold ? limiterThreshold / std::max (level, 1.0e-20f) : 1.0f;
        gain = target < gain ? target : release * gain + (1.0f - release) * target;
    }

    // With a release between 0 and 1, a stepped gain never exceeds its target by more than
    // rounding, so this clamp only trims the last bits of the product.
    static float limit (float y) { return std::clamp (y, -limiterThreshold, limiterThreshold); }

    static float gainRatio (float out, float in)
    {
        // A near-silent input counts as unreduced, which also keeps the division away from zero.
        return std::abs (in) <= 1.0e-20f ? 1.0f : std::clamp (std::abs (out / in), 0.000001f, 1.0f);
    }

    void startChunk (const float* on, int n)
    {
        // Decided once for the whole chunk. A fade from 0 to 1 starts at on[0] = 0 yet must run,
        // so differing ends count too; a chunk of one frame has only its first value to go by. An
        // inactive chunk puts the gains back to 1, so the next active one starts without old
        // reduction.
        active = (n >= 2 && std::abs (on[n - 1] - on[0]) > 0.000001f) || on[0] > 0.0001f;
        if (! active)
            linked = left = right = 1.0f;
    }

    float finish (int channel, float v, float limited, float on)
    {
        // The reduction is recorded after the crossfade, as heard: a limiter gain of 0.5 at half
        // on gives 0.5 * 0.5 + 0.5 = 0.75.
        const auto out = limited * on + v * (1.0f - on);
        lowest[channel] = std::min (lowest[channel], gainRatio (out, v));
        return out;
    }

    float mono (float x, const Frame& f)
    {
        const auto v = x * f.outGain;
        // Inside an active chunk, frames with the limiter practically off get the output gain
        // alone and leave the gain state and the lowest ratio untouched.
        if (! active || f.on <= 0.0001f)
            return v;
        stepGain (left, std::abs (v), f.release);
        return finish (0, v, limit (left * v), f.on);
    }

    void stereo (float& l, float& r, const Frame& f, LinkPath path)
    {
        const auto vL = l * f.outGain, vR = r * f.outGain;
        l = vL;
        r = vR;
        if (! active || f.on <= 0.0001f)
            return;

        float yL = 0.0f, yR = 0.0f;
        if (path != LinkPath::dualMono)
        {
            // The louder channel drives one gain for both, which keeps the stereo balance.
            stepGain (linked, std::max (std::abs (vL), std::abs (vR)), f.release);
            yL = limit (linked * vL);
            yR = limit (linked * vR);
        }
        // A path that is neither linked nor dual mono steps all three gains and blends the two
        // results by f.dualMono; pure dual mono ignores that value.
        if (path != LinkPath::linked)
        {
            stepGain (left, std::abs (vL), f.release);
            stepGain (right, std::abs (vR), f.release);
            const auto dualL = limit (left * vL), dualR = limit (right * vR);
            yL = path == LinkPath::dualMono ? dualL : yL + (dualL - yL) * f.dualMono;
            yR = path == LinkPath::dualMono ? dualR : yR + (dualR - yR) * f.dualMono;
        }
        l = finish (0, vL, yL, f.on);
        r = finish (1, vR, yR, f.on);
    }

    bool active = false;
};
} // namespace

TEST (SafetyLimiter, ChunksGiveExactlyTheFrameByFrameResult)
{
    struct Case
    {
        const char* name;
        int channels;
        Curve dualMono, outGain, on, release;
    };
    const Case cases[] {
        { "mono", 1, { 0, 0 }, { 2, 2 }, { 1, 1 }, { 0.999f, 0.999f } },
        { "mono, fading in, gain and release moving", 1, { 0, 0 }, { 0.5f, 4 }, { 0, 1 }, { 0.99f, 0.9995f } },
        { "linked", 2, { 0, 0 }, { 2, 2 }, { 1, 1 }, { 0.999f, 0.999f } },
        { "linked, fading out", 2, { 0, 0 }, { 3, 1 }, { 1, 0 }, { 0.3f, 0.3f } },
        { "dual mono", 2, { 1, 1 }, { 2, 2 }, { 1, 1 }, { 0.9995f, 0.98f } },
        { "blended, half on", 2, { 0.37f, 0.37f }, { 2, 2 }, { 0.5f, 0.5f }, { 0.99f, 0.99f } },
        { "to dual mono", 2, { 0, 1 }, { 4, 0.5f }, { 1, 1 }, { 0.98f, 0.9995f } },
        { "to linked", 2, { 1, 0 }, { 2, 2 }, { 0, 1 }, { 0.999f, 0.999f } },
        // At rest at the threshold's edge: the shortcut must give exactly the full path.
        { "mono at rest", 1, { 0, 0 }, { 1, 1 }, { 1, 1 }, { 0.999f, 0.999f } },
        { "linked at rest", 2, { 0, 0 }, { 1, 1 }, { 1, 1 }, { 0.999f, 0.999f } },
        { "dual mono at rest", 2, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 0.999f, 0.999f } },
    };

    // 11 cases, 3 signals and 7 chunk lengths make 231 runs. The lengths lie around groups of four
    // and slices of 128 frames, where leftover frames and slice borders occur.
    for (const auto& c : cases)
        for (auto signal : { SignalKind::noise, SignalKind::sine, SignalKind::edge })
            for (int chunkLength : { 1, 3, 4, 127, 128, 129, 512 })
            {
                SCOPED_TRACE (testing::Message() << c.name << ", signal " << (int) signal << ", chunks of " << chunkLength);
                const auto dualMono = c.dualMono.render();
                const auto outGain = c.outGain.render();
                const auto on = c.on.render();
                const auto release = c.release.render();
                const std::vector<float> threshold (length, limiterThreshold);

                std::vector<float> expected[2] { testSignal (signal, 0, threshold), testSignal (signal, 1, threshold) };
                // Both sides start from the same samples and overwrite them in place. The two
                // limiters are built anew for each run, so no gain carries over.
                std::vector<float> actual[2] { expected[0], expected[1] };
                ReferenceLimiter reference;
                SafetyLimiter limiter;

                expectChunksMatchReference (
                    limiter, limiter.limiterGain, reference, c.channels, chunkLength, c.dualMono, expected, actual,
                    [&] (int start, int n) {
                        // Both need the on values of the full chunk before its first frame;
                        // deciding from a slice could miss a fade that shows only across the whole
                        // chunk.
                        reference.startChunk (on.data() + start, n);
                        limiter.startChunk (on.data() + start, n);
                    },
                    [&] (int i, LinkPath path) {
                        const auto s = (size_t) i;
                        const ReferenceLimiter::Frame frame { outGain[s], on[s], release[s], dualMono[s] };
                        if (c.channels == 1)
                            expected[0][s] = reference.mono (expected[0][s], frame);
                        else
                            reference.stereo (expected[0][s], expected[1][s], frame, path);
                    },
                    [&] (float* const* slice, int start, int sliceStart, int sliceLength, int n, LinkPath path) {
                        // The controls begin at the chunk, and from (sliceStart) moves them on to
                        // the slice being processed.
                        const SafetyLimiter::Controls controls { outGain.data() + start, on.data() + start, held (release, start, n),
                                                                 dualMono.data() + start };
                        if (c.channels == 1)
                            limiter.process<1> (slice, sliceLength, controls.from (sliceStart), path);
                        else
                            limiter.process<2> (slice, sliceLength, controls.from (sliceStart), path);
                    });
            }
}
