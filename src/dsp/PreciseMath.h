#pragma once

#include "FloatLanes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Qorvane::dsp
{
// tanh, 20 log10 and 10^(dB / 20) of a float, evaluated in double precision and rounded once:
// within one unit in the last place of the true value (glibc's tanhf misses the nearest float
// for about one input in twenty), and the same float whether a sample is evaluated alone or in
// a lane of a Float4.
namespace PreciseMath
{
using Double2 = double __attribute__ ((vector_size (16)));
using Int64x2 = std::int64_t __attribute__ ((vector_size (16)));
using Uint64x2 = std::uint64_t __attribute__ ((vector_size (16)));

// The unsigned integer type of the same size as D, for the kernels' bit work.
template <typename D>
using BitsOf = std::conditional_t<std::is_same_v<D, double>, std::uint64_t, Uint64x2>;

template <typename To, typename From>
To bitCast (From from) noexcept
{
    static_assert (sizeof (To) == sizeof (From));
    To to;
    std::memcpy (&to, &from, sizeof (to));
    return to;
}

// c as a double, or in both lanes of a Double2.
template <typename D>
constexpr D splat (double c) noexcept
{
    if constexpr (std::is_same_v<D, double>)
        return c;
    else
        return D { c, c };
}

inline double select (bool condition, double a, double b) noexcept { return condition ? a : b; }
inline Double2 select (Int64x2 mask, Double2 a, Double2 b) noexcept
{
    return (Double2) ((mask & (Int64x2) a) | (~mask & (Int64x2) b));
}

// exp y for y in [-40, 0]: y = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 split so that k ln2Hi is
// exact), exp r by its Taylor series to r^10, scaled by 2^k. The remainder stays below 4e-13 of
// the value: a float's half unit is 6e-8, so even where tanh's 1 - e cancels (e = exp(-2a),
// a >= 2^-12) the error stays a hundred times below it.
template <typename D>
[[gnu::always_inline]] inline D expNonPositive (D y) noexcept
{
    using Bits = BitsOf<D>;
    constexpr double shifter = 0x1.8p52, log2e = 0x1.71547652b82fep0;
    constexpr double ln2Hi = 0x1.62e42fee00000p-1, ln2Lo = 0x1.a39ef35793c76p-33;
    constexpr int degree = 10;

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
    const auto high = (c (8) + c (9) * r) + c (10) * r2;
    const D p = low + high * (r4 * r4);

    const auto exponent = (bitCast<Bits> (shifted) - bitCast<Bits> (splat<D> (shifter)) + 1023u) << 52;
    return p * bitCast<D> (exponent);
}

// log x for a positive normal x: x = 2^e m with m in [sqrt 1/2, sqrt 2], log m = 2 atanh s with
// s = (m - 1) / (m + 1), |s| <= 0.1716, by its series to s^21 (remainder below 1e-18).
template <typename D>
[[gnu::always_inline]] inline D logPositive (D x) noexcept
{
    using Bits = BitsOf<D>;
    constexpr double ln2Hi = 0x1.62e42fee00000p-1, ln2Lo = 0x1.a39ef35793c76p-33;
    constexpr std::uint64_t mantissa = (1ull << 52) - 1;

    const auto bits = bitCast<Bits> (x);
    const auto biasedExponent = bitCast<D> ((bits >> 52) | bitCast<Bits> (splat<D> (0x1p52))) - splat<D> (0x1p52);
    const auto unit = bitCast<D> ((bits & mantissa) | bitCast<Bits> (splat<D> (1.0)));
    const auto high = unit > splat<D> (0x1.6a09e667f3bcdp0);
    const auto m = select (high, unit * splat<D> (0.5), unit);
    const auto e = biasedExponent - select (high, splat<D> (1022.0), splat<D> (1023.0));

    const auto s = (m - splat<D> (1.0)) / (m + splat<D> (1.0));
    const auto s2 = s * s;
    const auto s4 = s2 * s2;
    const auto s8 = s4 * s4;
    const auto c = [] (int k) { return splat<D> (1.0 / (2 * k + 1)); };
    const auto low = ((c (0) + c (1) * s2) + (c (2) + c (3) * s2) * s4) + ((c (4) + c (5) * s2) + (c (6) + c (7) * s2) * s4) * s8;
    const auto series = low + ((c (8) + c (9) * s2) + c (10) * s4) * (s8 * s8);
    return e * splat<D> (ln2Hi) + (e * splat<D> (ln2Lo) + (s + s) * series);
}

// tanh |x| for |x| in [2^-12, 20] (above 9.1 it rounds to 1 in float), with the sign of x:
// (1 - e) / (1 + e), e = exp(-2 |x|).
template <typename D>
[[gnu::always_inline]] inline D signedTanh (D x) noexcept
{
    using Bits = BitsOf<D>;
    constexpr std::uint64_t signBit = 1ull << 63;
    const auto bits = bitCast<Bits> (x);
    auto a = bitCast<D> (bits & ~signBit);
    a = select (a > splat<D> (20.0), splat<D> (20.0), a);  // std::min (a, 20.0): a NaN stays
    const auto e = expNonPositive (splat<D> (-2.0) * a);
    const auto t = (splat<D> (1.0) - e) / (splat<D> (1.0) + e);
    return bitCast<D> (bitCast<Bits> (t) | (bits & signBit));
}

// f, a function of a double that also takes a Double2, on a float, or on the four lanes of a
// Float4 in double precision; each result rounded once to float.
template <typename Function>
[[gnu::always_inline]] inline float viaDoubles (float x, Function&& f) noexcept
{
    return static_cast<float> (f (static_cast<double> (x)));
}

template <typename Function>
[[gnu::always_inline]] inline Float4 viaDoubles (Float4 x, Function&& f) noexcept
{
    using Float2 = float __attribute__ ((vector_size (8)));
    const auto low = f (__builtin_convertvector ((Float2) __builtin_shufflevector (x, x, 0, 1), Double2));
    const auto high = f (__builtin_convertvector ((Float2) __builtin_shufflevector (x, x, 2, 3), Double2));
    return __builtin_shufflevector (__builtin_convertvector (low, Float2), __builtin_convertvector (high, Float2), 0, 1, 2, 3);
}
} // namespace PreciseMath

// Below 2^-12 the cubic term of tanh x = x - x^3/3 is under half a unit and x itself is the
// nearest float. A NaN stays NaN.
template <typename T>
T preciseTanh (T x) noexcept
{
    const auto tanh = PreciseMath::viaDoubles (x, [] (auto d) { return PreciseMath::signedTanh (d); });
    return Lanes::select (Lanes::abs (x) < Lanes::constant<T> (0x1p-12f), x, tanh);
}

// 20 log10 x for x > 0.
template <typename T>
T preciseDecibels (T x) noexcept
{
    return PreciseMath::viaDoubles (x, [] (auto d) {
        return PreciseMath::splat<decltype (d)> (8.6858896380650365) * PreciseMath::logPositive (d);
    });
}

// 10^(dB / 20) for dB <= 0.
template <typename T>
T preciseGain (T db) noexcept
{
    return PreciseMath::viaDoubles (db, [] (auto d) {
        return PreciseMath::expNonPositive (d * PreciseMath::splat<decltype (d)> (0.11512925464970228));
    });
}
} // namespace Qorvane::dsp
