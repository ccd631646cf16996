#pragma once

#include "PreciseMath.h"

#include <cmath>
#include <cstdint>

namespace Qorvane::dsp
{
namespace PreciseMath
{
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
    return Lanes::select (Lanes::abs (x) < 0x1p-12f, x, PreciseMath::viaDoubles (x, pair));
}
} // namespace Qorvane::dsp
