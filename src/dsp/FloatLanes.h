#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace Qorvane::dsp
{
// Four floats in one vector register (GCC and Clang vector extensions: SSE on x86, NEON on
// ARM). Arithmetic and comparisons work lane by lane with IEEE float semantics, so a lane
// computes exactly what the same scalar expression computes. A comparison gives a mask with
// all bits set in the lanes where it holds.
using Float4 = float __attribute__ ((vector_size (16)));
using Mask4 = std::int32_t __attribute__ ((vector_size (16)));
using Double2 = double __attribute__ ((vector_size (16)));
using Int64x2 = std::int64_t __attribute__ ((vector_size (16)));

namespace Lanes
{
constexpr Float4 splat (float x) noexcept { return Float4 { x, x, x, x }; }

// x in every lane of T, a float or a Float4. Constants meet vectors through this (or splat):
// GCC broadcasts a plain float beside a vector anew at every use.
template <typename T>
constexpr T constant (float x) noexcept
{
    if constexpr (std::is_same_v<T, float>)
        return x;
    else
        return T { x, x, x, x };
}

// The lanes where mask is set from a, the others from b. Written as a vector conditional, so
// that the compiler can use the processor's min and max where a select is one.
inline Float4 select (Mask4 mask, Float4 a, Float4 b) noexcept
{
    return mask ? a : b;
}

inline Float4 abs (Float4 x) noexcept { return (Float4) ((Mask4) x & 0x7fffffff); }

// std::min, std::max and std::clamp lane by lane, including which argument a tie or a NaN gives.
// SSE's minps (x < y ? x : y) and maxps (x > y ? x : y) are exactly these with the arguments
// swapped.
inline Float4 min (Float4 a, Float4 b) noexcept
{
#if defined(__SSE__)
    return _mm_min_ps (b, a);
#else
    return select (b < a, b, a);
#endif
}

inline Float4 max (Float4 a, Float4 b) noexcept
{
#if defined(__SSE__)
    return _mm_max_ps (b, a);
#else
    return select (a < b, b, a);
#endif
}

inline Float4 clamp (Float4 v, Float4 lo, Float4 hi) noexcept { return select (v < lo, lo, min (v, hi)); }

// The same for plain floats, so that one formula can serve a float and a Float4.
inline float select (bool condition, float a, float b) noexcept { return condition ? a : b; }
inline float clamp (float v, float lo, float hi) noexcept { return std::clamp (v, lo, hi); }
inline float min (float a, float b) noexcept { return std::min (a, b); }
inline float max (float a, float b) noexcept { return std::max (a, b); }
inline float abs (float x) noexcept { return std::abs (x); }

// The smallest of the four lanes.
inline float minOfLanes (Float4 x) noexcept
{
    return std::min ({ x[0], x[1], x[2], x[3] });
}

inline bool any (Mask4 mask) noexcept
{
    std::uint64_t halves[2];
    std::memcpy (halves, &mask, sizeof (halves));
    return (halves[0] | halves[1]) != 0;
}

// The magnitude of x with the sign of y, lane by lane (std::copysign).
inline Float4 copySign (Float4 x, Float4 y) noexcept
{
    return (Float4) (((Mask4) x & 0x7fffffff) | ((Mask4) y & (Mask4) splat (-0.0f)));
}

// All bits set in the first count lanes, clear in the others.
template <typename Count>
Mask4 firstLanes (Count count) noexcept
{
    return Mask4 { 0, 1, 2, 3 } < static_cast<int> (count);
}

inline Double2 select (Int64x2 mask, Double2 a, Double2 b) noexcept
{
    return (Double2) ((mask & (Int64x2) a) | (~mask & (Int64x2) b));
}

inline Double2 min (Double2 a, Double2 b) noexcept
{
#if defined(__SSE2__)
    return _mm_min_pd (b, a);
#else
    return select ((Int64x2) (b < a), b, a);
#endif
}

// Lanes 0 and 1 repeated in lanes 2 and 3, and lanes 2 and 3 moved down into lanes 0 and 1.
inline Float4 lowHalves (Float4 x) noexcept { return __builtin_shufflevector (x, x, 0, 1, 0, 1); }
inline Float4 highHalves (Float4 x) noexcept { return __builtin_shufflevector (x, x, 2, 3, 2, 3); }

// Lanes 0 and 1, or 2 and 3, in double precision; and two pairs back into one Float4.
inline Double2 lowToDouble (Float4 x) noexcept
{
    using Float2 = float __attribute__ ((vector_size (8)));
    return __builtin_convertvector ((Float2) __builtin_shufflevector (x, x, 0, 1), Double2);
}

inline Double2 highToDouble (Float4 x) noexcept
{
    using Float2 = float __attribute__ ((vector_size (8)));
    return __builtin_convertvector ((Float2) __builtin_shufflevector (x, x, 2, 3), Double2);
}

inline Float4 fromDoubles (Double2 low, Double2 high) noexcept
{
    using Float2 = float __attribute__ ((vector_size (8)));
    return __builtin_shufflevector (__builtin_convertvector (low, Float2), __builtin_convertvector (high, Float2), 0, 1, 2, 3);
}

// count (1 to 4) consecutive floats into the first lanes, the others 0; and back.
template <typename Count>
Float4 load (const float* source, Count count) noexcept
{
    Float4 v {};
    std::memcpy (&v, source, sizeof (float) * static_cast<size_t> (count));
    return v;
}

template <typename Count>
void store (float* destination, Float4 v, Count count) noexcept
{
    std::memcpy (destination, &v, sizeof (float) * static_cast<size_t> (count));
}
} // namespace Lanes

// Calls step (i, count) for i = 0, 4, 8, ... over numSamples samples: count is 4 (as a
// compile-time constant) but for a last, shorter group.
template <typename Step>
void forEachQuad (int numSamples, Step&& step) noexcept
{
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
        step (i, std::integral_constant<int, 4> {});
    if (i < numSamples)
        step (i, numSamples - i);
}
} // namespace Qorvane::dsp
