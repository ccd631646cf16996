#pragma once

#include "FloatLanes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Qorvane::dsp
{
namespace PreciseMath
{
using Uint64x2 = std::uint64_t __attribute__ ((vector_size (16)));

template <typename To, typename From>
To bitCast (From from) noexcept
{
    static_assert (sizeof (To) == sizeof (From));
    To to;
    std::memcpy (&to, &from, sizeof (to));
    return to;
}

// A constant in every lane of D, written so that the compiler keeps it as one vector constant.
template <typename D>
constexpr D splat (double c) noexcept
{
    if constexpr (std::is_same_v<D, double>)
        return c;
    else
        return D { c, c };
}

// exp y for y in [-40, 0], in double precision, for a double or both lanes of a Double2 with
// the same arithmetic: y = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 split so that k ln2Hi is
// exact), exp r by its Taylor series to r^13 (remainder below 5e-18), scaled by 2^k.
template <typename D, typename Bits>
[[gnu::always_inline]] inline D expNonPositive (D y) noexcept
{
    constexpr double shifter = 0x1.8p52, log2e = 0x1.71547652b82fep0;
    constexpr double ln2Hi = 0x1.62e42fee00000p-1, ln2Lo = 0x1.a39ef35793c76p-33;
    constexpr int degree = 13;

    const D shifted = y * splat<D> (log2e) + splat<D> (shifter);
    const D k = shifted - splat<D> (shifter);
    const D r = (y - k * splat<D> (ln2Hi)) - k * splat<D> (ln2Lo);

    constexpr auto inverseFactorials = [] {
        std::array<double, degree + 1> c {};
        double factorial = 1.0;
        for (int n = 0; n <= degree; ++n)
        {
            factorial *= n > 0 ? n : 1;
            c[(size_t) n] = 1.0 / factorial;
        }
        return c;
    }();

    // Estrin's scheme: pairs, then pairs of pairs, which keeps the chain of dependent steps short.
    const auto c = [&] (int n) { return splat<D> (inverseFactorials[(size_t) n]); };
    const auto r2 = r * r;
    const auto r4 = r2 * r2;
    const auto low = ((c (0) + c (1) * r) + (c (2) + c (3) * r) * r2) + ((c (4) + c (5) * r) + (c (6) + c (7) * r) * r2) * r4;
    const auto high = ((c (8) + c (9) * r) + (c (10) + c (11) * r) * r2) + (c (12) + c (13) * r) * r4;
    const D p = low + high * (r4 * r4);

    const auto exponent = (bitCast<Bits> (shifted) - bitCast<Bits> (splat<D> (shifter)) + 1023u) << 52;
    return p * bitCast<D> (exponent);
}

// tanh a for a in [2^-12, 20] (above 9.1 it rounds to 1 in float): (1 - e) / (1 + e), e = exp(-2a).
template <typename D, typename Bits>
[[gnu::always_inline]] inline D tanhOfMagnitude (D a) noexcept
{
    const auto e = expNonPositive<D, Bits> (splat<D> (-2.0) * a);
    return (splat<D> (1.0) - e) / (splat<D> (1.0) + e);
}
} // namespace PreciseMath

// tanh of a float, evaluated in double precision and rounded once, so within one unit in the
// last place of the true value (glibc's tanhf misses the nearest float for about one input in
// twenty). Below 2^-12 the cubic term of tanh x = x - x^3/3 is under half a unit and x itself
// is the nearest float.
inline float preciseTanh (float x) noexcept
{
    const auto a = std::abs (static_cast<double> (x));
    if (a < 0x1p-12)
        return x;
    const auto t = PreciseMath::tanhOfMagnitude<double, std::uint64_t> (std::min (a, 20.0));
    return static_cast<float> (std::copysign (t, static_cast<double> (x)));
}

// preciseTanh lane by lane, bit for bit.
inline Float4 preciseTanh (Float4 x) noexcept
{
    using PreciseMath::Uint64x2;
    using PreciseMath::bitCast;

    const auto pair = [] (Double2 d) {
        constexpr std::uint64_t signBit = 1ull << 63;
        const auto bits = bitCast<Uint64x2> (d);
        const auto a = bitCast<Double2> (bits & ~signBit);
        const auto t = PreciseMath::tanhOfMagnitude<Double2, Uint64x2> (Lanes::min (a, PreciseMath::splat<Double2> (20.0)));
        return bitCast<Double2> (bitCast<Uint64x2> (t) | (bits & signBit));
    };
    const auto result = Lanes::fromDoubles (pair (Lanes::lowToDouble (x)), pair (Lanes::highToDouble (x)));
    return Lanes::select (Lanes::abs (x) < 0x1p-12f, x, result);
}
} // namespace Qorvane::dsp
