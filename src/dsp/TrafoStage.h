#pragma once

#include "CharacterStage.h"
#include "Curves.h"
#include "PreciseMath.h"
#include "SectionLanes.h"
#include "SineLfo.h"

namespace Qorvane::dsp
{
// trafo: a 75 Hz low shelf into a saturation whose gain and drive two slow sine oscillators
// modulate. After the stage fades out, the shelf and the oscillators keep running for a 23 ms
// tail so that the shelf follows the signal while the mix reaches zero.
class TrafoStage
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    // Oscillator rates 0.25 Hz and 0.15 Hz times (1 + drift), gliding over the oscillators' 50 ms.
    void setDrift (float drift) noexcept;

    // Decides whether the stage runs in this chunk and keeps the tail count.
    bool beginChunk (const float* trafoMix, int numSamples, bool smootherCounting) noexcept;

    // Only for chunks that beginChunk found active. The oscillators and the shelf step on every
    // frame, the saturation only where the mix is audible.
    template <int numChannels>
    void process (float* const* slice, int n, const StageRamps& ramps) noexcept
    {
        PerFrame<float> a, b;
        lfoA.render (a.data(), n);
        lfoB.render (b.data(), n);
        PerFrame<Float4> shelved;
        stepFrames (trafoShelf75, shelved, n, [] (int) { return true; },
                    [slice] (IirSection& shelf, int i) { return shelf.process (frameLanes<numChannels> (slice, i)); });

        forEachFour (n, [&] (int i, auto count)
        {
            Float4 s[4];  // shelved left, shelved right
            columnsOfFour (shelved, i, s);
            const auto mix = Lanes::load (ramps.mix + i, count), mode = Lanes::load (ramps.mode + i, count);
            const Modulation modulation (Lanes::load (a.data() + i, count), Lanes::load (b.data() + i, count), mode, ramps);
            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto* samples = slice[ch] + i;
                const auto x = Lanes::load (samples, count);
                Lanes::store (samples, mixIn (x, saturate (s[ch], modulation), mix), count);
            }
        });
    }

private:
    // What the oscillator values a and b make of four frames' saturation: each path's gain and
    // drive (the Vintage ones only where that path runs) and the mode blend.
    struct Modulation
    {
        Modulation (Float4 a, Float4 b, Float4 m, const StageRamps& ramps) noexcept
            : mode (m),
              vintage (ramps.vintageActive (m)),
              vintageRuns (Lanes::any (vintage)),
              modernRuns (Lanes::any (m < Lanes::splat (1.0f))),
              gainM (Lanes::splat (1.0f) + Lanes::splat (0.02f) * a),
              driveM (Lanes::splat (1.3f) + Lanes::splat (0.1f) * b)
        {
            if (vintageRuns)
            {
                gainV = Lanes::splat (1.0f) + Lanes::splat (0.04f) * a;
                driveV = Lanes::max (Lanes::splat (0.000001f),
                                     (Lanes::splat (1.3f) + Lanes::splat (0.2f) * b) * Lanes::splat (1.35f) * Lanes::splat (1.55f));
            }
        }

        Float4 mode;
        Mask4 vintage;
        bool vintageRuns, modernRuns;
        Float4 gainM, driveM, gainV {}, driveV {};
    };

    // The saturation of four shelved samples of one channel.
    static Float4 saturate (Float4 s, const Modulation& f) noexcept
    {
        auto y = s;
        if (f.modernRuns)
        {
            const auto u = f.gainM * s;
            y = u + (preciseTanh (f.driveM * u) - u) * Lanes::splat (0.4f);
        }

        if (f.vintageRuns)
        {
            const auto u2 = f.gainV * s;
            const auto yV = u2 + (padeTanh (f.driveV, u2) - u2) * Lanes::splat (0.75f);
            y = Lanes::select (f.vintage, blendModes (y, yV, f.mode), y);
        }
        return y;
    }

    // Lanes: the shelf for the left and the right channel, twice.
    IirSection trafoShelf75;
    SineLfo lfoA, lfoB;
    int trafoTailSamples = 0;
    int tailLength = 1;
};
} // namespace Qorvane::dsp
