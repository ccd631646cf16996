#pragma once

#include <juce_core/juce_core.h>

namespace Qorvane::dsp
{
// The second-order designs of the character stages, before division by a0. The Biquad sections
// design in double precision, the IIR sections in float from the sample rate as a float.
// Shelf and peak follow the audio-EQ cookbook; the tan-based low- and high-passes take the
// angle 2 pi f / fs (not pi f / fs), which puts their corners an octave above their names:
// that octave is part of the sound.
namespace FilterDesign
{
template <typename T>
struct Sections
{
    T b0, b1, b2, a0, a1, a2;
};

// 2 pi f / fs, capped at 0.49 pi: without the cap the tan-based designs turn unstable once the
// angle passes pi / 2 (a 4 kHz design below 16 kHz sample rate). Every design here sits at or
// below 4 kHz, so at 16.33 kHz and above the cap never acts.
template <typename T>
T angle (T frequency, T sampleRate) noexcept
{
    return std::min (juce::MathConstants<T>::twoPi * frequency / sampleRate,
                     static_cast<T> (0.49) * juce::MathConstants<T>::pi);
}

// Low shelf with gain factor A and s = shelfSlope x sin w0 (shelfSlope = sqrt A / Q).
template <typename T>
Sections<T> lowShelf (T frequency, T sampleRate, T A, T shelfSlope) noexcept
{
    const auto w0 = angle (frequency, sampleRate);
    const auto s = shelfSlope * std::sin (w0);
    const auto c = std::cos (w0);
    const T one = 1, two = 2;
    return { A * ((A + one) - (A - one) * c + s),
             two * A * ((A - one) - (A + one) * c),
             A * ((A + one) - (A - one) * c - s),
             (A + one) + (A - one) * c + s,
             -two * ((A - one) + (A + one) * c),
             (A + one) + (A - one) * c - s };
}

// Peak with gain factor A (centre gain A squared) and alpha = sin w0 / (2 q).
template <typename T>
Sections<T> peak (T frequency, T sampleRate, T A, T q) noexcept
{
    const auto w0 = angle (frequency, sampleRate);
    const auto alpha = std::sin (w0) / (static_cast<T> (2) * q);
    const auto c = static_cast<T> (-2) * std::cos (w0);
    const T one = 1;
    return { one + alpha * A, c, one - alpha * A, one + alpha / A, c, one - alpha / A };
}

// Low-pass with k = 1 / tan(angle) and damping 1 / Q.
template <typename T>
Sections<T> lowPass (T frequency, T sampleRate, T damping) noexcept
{
    const auto k = static_cast<T> (1) / std::tan (angle (frequency, sampleRate));
    const T one = 1, two = 2;
    return { one, two, one, k * k + damping * k + one, two * (one - k * k), k * k - damping * k + one };
}

// High-pass with K = tan(angle) and damping 1 / Q.
template <typename T>
Sections<T> highPass (T frequency, T sampleRate, T damping) noexcept
{
    const auto K = std::tan (angle (frequency, sampleRate));
    const T one = 1, two = 2;
    return { one, -two, one, K * K + damping * K + one, two * (K * K - one), K * K - damping * K + one };
}

// Already divided by a0, with a0 = 1.
template <typename T>
Sections<T> normalised (const Sections<T>& s) noexcept
{
    return { s.b0 / s.a0, s.b1 / s.a0, s.b2 / s.a0, static_cast<T> (1), s.a1 / s.a0, s.a2 / s.a0 };
}
} // namespace FilterDesign
} // namespace Qorvane::dsp
