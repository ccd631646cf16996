#pragma once

#include "SliceDrivers.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace Qorvane::dsp
{
// juce::dsp::Oscillator<float> with a 128-point sine table, step for step: the same frequency
// smoothing (a linear juce::SmoothedValue over 50 ms), phase and table interpolation. Values are
// rendered in two passes: the frequency ramp and the phase, which are recursive, one value at a
// time; then the table interpolation, which is not, four values at a time.
class SineLfo
{
public:
    void prepare (double newSampleRate)
    {
        sampleRate = static_cast<float> (newSampleRate);
        reset();
    }

    void reset() noexcept
    {
        phase = 0.0f;
        if (sampleRate > 0)
        {
            rampLength = static_cast<int> (std::floor (0.05 * static_cast<double> (sampleRate)));
            jumpTo (target);
        }
    }

    // Glides over 50 ms, or jumps with `force`.
    void setFrequency (float newFrequency, bool force = false) noexcept
    {
        if (force || rampLength <= 0)
            jumpTo (newFrequency);
        else if (newFrequency != target)
        {
            target = newFrequency;
            stepsLeft = rampLength;
            step = (target - frequency) / static_cast<float> (stepsLeft);
        }
    }

    // The next numValues values, as that many calls of Oscillator::processSample give them.
    void render (float* values, int numValues) noexcept
    {
        advancePhases (values, numValues);
        forEachFour (numValues, [values] (int i, auto count)
        {
            Lanes::store (values + i, sineTable.at (Lanes::load (values + i, count)), count);
        });
    }

private:
    void jumpTo (float newFrequency) noexcept
    {
        frequency = target = newFrequency;
        stepsLeft = 0;
    }

    // The phase before each step, as Phase::advance returns it; the increment of a step is
    // 2 pi f / fs with f the frequency ramp's next value.
    void advancePhases (float* phases, int numValues) noexcept
    {
        constexpr auto twoPi = juce::MathConstants<float>::twoPi;
        const auto rate = sampleRate, rampStep = step;
        auto f = frequency;
        auto p = phase;

        // Phases from..to - 1, each step's increment from nextIncrement.
        const auto advanceRun = [&] (int from, int to, auto&& nextIncrement)
        {
            const auto advance = [&]
            {
                const auto last = p;
                const auto next = last + nextIncrement();
                p = next >= twoPi ? wrapped (next) : next;
                return last;
            };
#pragma GCC unroll 4
            for (int i = from; i < to; ++i)
                phases[i] = advance();
        };

        // Steps that add the ramp's step; the last step of a ramp lands on the target.
        const auto gliding = std::clamp (stepsLeft - 1, 0, numValues);
        advanceRun (0, gliding, [&]
        {
            f += rampStep;
            return twoPi * f / rate;
        });
        if (gliding < numValues)
        {
            f = target;
            const auto increment = twoPi * f / rate;
            advanceRun (gliding, numValues, [increment] { return increment; });
        }

        stepsLeft = std::max (stepsLeft - numValues, 0);
        frequency = f;
        phase = p;
    }

    // Phase::advance's wrap. A slow oscillator seldom wraps, so it stays out of the stepping loop.
    [[gnu::noinline]] static float wrapped (float next) noexcept
    {
        while (next >= juce::MathConstants<float>::twoPi)
            next -= juce::MathConstants<float>::twoPi;
        return next;
    }

    // LookupTableTransform over -pi .. pi with 128 points and LookupTable's guard point (a repeat
    // of the last), kept as segments: a point and the rise to the next, so that the
    // interpolation x0 + f (x1 - x0) reads one pair.
    class SineTable
    {
    public:
        SineTable()
        {
            std::array<float, numPoints + 1> points;
            for (size_t i = 0; i < numPoints; ++i)
                points[i] = std::sin (juce::jlimit (-pi, pi, juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), -pi, pi)));
            points[numPoints] = points[numPoints - 1];

            for (size_t i = 0; i < numPoints; ++i)
                segments[i] = { points[i], points[i + 1] - points[i] };
        }

        // Oscillator::processSample for four phases: the waveform at phase - pi (LookupTableTransform::
        // processSample: limited to [-pi, pi], scaled to an index, interpolated) added to a zero input.
        // Phase::advance keeps a phase below 2 pi, so the upper limit never acts and is left out.
        Float4 at (Float4 phases) const noexcept
        {
            const auto lo = Lanes::splat (-pi);
            auto argument = phases - Lanes::splat (pi);
            argument = argument < lo ? lo : argument;
            const auto index = Lanes::splat (scaler) * argument + Lanes::splat (offset);
            const auto whole = __builtin_convertvector (index, Mask4);
            const auto fraction = index - __builtin_convertvector (whole, Float4);

            // A NaN phase gives a NaN index, whose conversion is out of range: the mask keeps the
            // read inside the table (the NaN fraction still makes the value NaN, as in JUCE).
            const auto rows = (UInt4) (whole & static_cast<std::int32_t> (numPoints - 1));
            const auto [starts, rises] = segmentsAt (rows);
            return Float4 {} + (starts + fraction * rises);
        }

    private:
        using Pair = float __attribute__ ((vector_size (8)));
        using UInt4 = std::uint32_t __attribute__ ((vector_size (16)));

        // The starts and rises of four segments. A slow oscillator mostly reads one segment in
        // all four lanes, which takes a single read.
        std::pair<Float4, Float4> segmentsAt (UInt4 rows) const noexcept
        {
            if (! Lanes::any ((Mask4) (rows != rows[0])))
            {
                const auto& segment = segments[rows[0]];
                return { Lanes::splat (segment.start), Lanes::splat (segment.rise) };
            }

            Pair s[4];
            for (int lane = 0; lane < 4; ++lane)
                std::memcpy (&s[lane], &segments[rows[lane]], sizeof (Pair));
            const auto low = __builtin_shufflevector (s[0], s[1], 0, 1, 2, 3);
            const auto high = __builtin_shufflevector (s[2], s[3], 0, 1, 2, 3);
            return { __builtin_shufflevector (low, high, 0, 2, 4, 6), __builtin_shufflevector (low, high, 1, 3, 5, 7) };
        }

        static constexpr size_t numPoints = 128;
        static constexpr float pi = juce::MathConstants<float>::pi;
        static constexpr float scaler = (float) (numPoints - 1) / (pi - -pi);
        static constexpr float offset = pi * scaler;

        struct Segment
        {
            float start, rise;
        };
        std::array<Segment, numPoints> segments;
    };

    static inline const SineTable sineTable;

    float sampleRate = 48000.0f;
    float phase = 0.0f;

    // The frequency ramp: JUCE's initial 440 Hz, and while stepsLeft > 0 a step towards target.
    float frequency = 440.0f, target = 440.0f, step = 0.0f;
    int stepsLeft = 0, rampLength = 0;
};
} // namespace Qorvane::dsp
