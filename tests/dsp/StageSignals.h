#pragma once

#include "SampleChecks.h"
#include "dsp/CharacterStage.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

// Rendering and measuring helpers for the stage tests.
namespace kavro::test
{
constexpr double twoPi = 6.283185307179586;
// The rate a stage test runs at unless it names another.
constexpr double fs = 48000.0;

inline std::vector<float> sine (double frequency, double amplitude, double sampleRate, int numSamples)
{
    std::vector<float> s ((size_t) numSamples);
    for (size_t n = 0; n < s.size(); ++n)
        s[n] = (float) (amplitude * std::sin (twoPi * frequency * (double) n / sampleRate));
    return s;
}

// What a character stage reads for one sample: its mix, the mode blend (0 Modern .. 1 Vintage)
// and whether the Vintage path runs at all.
struct StageControl
{
    float mix = 0.0f;
    float mode = 0.0f;
    bool vintageActive = false;
};

// The mode rules of a chunk, one sample at a time: the mode moves when its smoother counts or
// the chunk's ends differ, and the Vintage path runs above the floor or while the mode moves.
namespace ModeBlend
{
inline bool isMoving (bool smootherCounting, const float* modeMix, int numSamples)
{
    return smootherCounting || Qorvane::dsp::rampMoves (modeMix, numSamples);
}

inline bool vintageActive (float mode, bool moving) { return mode > Qorvane::dsp::vintageFloor || moving; }
} // namespace ModeBlend

// One frame (numChannels interleaved samples) through a stage as a slice of one frame; `extra`
// follows the ramps (grit's ceiling). The stage reads the mode as moving where the control says
// the Vintage path runs.
template <int numChannels, typename Stage, typename... Extra>
void stepFrame (Stage& stage, float* frame, const StageControl& control, const Extra&... extra)
{
    float* const channels[2] { frame, frame + numChannels - 1 };
    const float mix[4] { control.mix }, mode[4] { control.mode };  // room for a vector read
    stage.template process<numChannels> (channels, 1, Qorvane::dsp::StageRamps { mix, mode, control.vintageActive }, extra...);
}

// Runs a mono per-sample step over a signal.
inline std::vector<float> renderMono (const std::vector<float>& input, const std::function<void (float*)>& step)
{
    std::vector<float> out (input);
    for (auto& sample : out)
        step (&sample);
    return out;
}

// Amplitude of the component at frequency over [start, start + length): a single DFT bin,
// exact when the window holds whole periods.
inline double amplitudeAt (const std::vector<float>& s, double frequency, double sampleRate, size_t start, size_t length)
{
    std::complex<double> sum;
    for (size_t n = 0; n < length; ++n)
        sum += (double) s[start + n] * std::polar (1.0, -twoPi * frequency * (double) n / sampleRate);
    return 2.0 * std::abs (sum) / (double) length;
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

// A second-order section before division by a0, in double precision.
struct Section
{
    double b0, b1, b2, a0, a1, a2;

    // H(z) at z = e^(jw), w = 2 pi frequency / sampleRate.
    std::complex<double> response (double frequency, double sampleRate) const
    {
        const auto z1 = std::polar (1.0, -twoPi * frequency / sampleRate);
        const auto z2 = z1 * z1;
        return (b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2);
    }
};

// The tan-based high-pass and low-pass of the stages: K = tan(2 pi f / rate), damping 1 / Q.
inline Section tanHighPass (double f, double rate, double damping)
{
    const auto K = std::tan (twoPi * f / rate);
    return { 1.0, -2.0, 1.0, K * K + damping * K + 1.0, 2.0 * (K * K - 1.0), K * K - damping * K + 1.0 };
}

inline Section tanLowPass (double f, double rate, double damping)
{
    const auto k = 1.0 / std::tan (twoPi * f / rate);
    return { 1.0, 2.0, 1.0, k * k + damping * k + 1.0, 2.0 * (1.0 - k * k), k * k - damping * k + 1.0 };
}

// Settled gain of a mono stage at one frequency: two seconds of a sine at 48 kHz, measured over
// the second.
template <typename Stage, typename Control>
double settledGainDb (double frequency, double amplitude, const Control& control)
{
    constexpr double sampleRate = 48000.0;
    Stage stage;
    stage.prepare (sampleRate);
    const auto out = renderMono (sine (frequency, amplitude, sampleRate, 96000),
                                 [&] (float* x) { stepFrame<1> (stage, x, control); });
    return toDb (amplitudeAt (out, frequency, sampleRate, 48000, 48000) / amplitude);
}
} // namespace kavro::test
