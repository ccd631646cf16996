#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace Qorvane::dsp
{
// Four floats side by side (GCC and Clang vector extensions). Arithmetic and comparisons work
// lane by lane with IEEE float semantics, so a lane computes exactly what the same scalar
// expression computes. A comparison gives a mask with all bits set in the lanes where it holds.
using Float4 = float __attribute__ ((vector_size (16)));
using Mask4 = std::int32_t __attribute__ ((vector_size (16)));

namespace Lanes
{
constexpr Float4 splat (float x) noexcept { return Float4 { x, x, x, x }; }

// x as a float, or in every lane of a Float4: a formula written for T serves both.
template <typename T>
constexpr T constant (float x) noexcept
{
    if constexpr (std::is_same_v<T, float>)
        return x;
    else
        return T { x, x, x, x };
}

// The lanes where mask is set from a, the others from b.
inline Float4 select (Mask4 mask, Float4 a, Float4 b) noexcept { return mask ? a : b; }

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

// The same for plain floats.
inline float select (bool condition, float a, float b) noexcept { return condition ? a : b; }
inline float clamp (float v, float lo, float hi) noexcept { return std::clamp (v, lo, hi); }
inline float min (float a, float b) noexcept { return std::min (a, b); }
inline float max (float a, float b) noexcept { return std::max (a, b); }
inline float abs (float x) noexcept { return std::abs (x); }

inline float minOfLanes (Float4 x) noexcept { return std::min ({ x[0], x[1], x[2], x[3] }); }

inline bool any (Mask4 mask) noexcept
{
    std::uint64_t halves[2];
    std::memcpy (halves, &mask, sizeof (halves));
    return (halves[0] | halves[1]) != 0;
}

// Every lane set, or none.
inline Mask4 all (bool set) noexcept
{
    const auto lane = set ? -1 : 0;
    return Mask4 { lane, lane, lane, lane };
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

// Lanes 2 and 3 moved down into lanes 0 and 1 (and kept); and lanes 0 and 1 of a followed by
// lanes 0 and 1 of b.
inline Float4 highHalves (Float4 x) noexcept { return __builtin_shufflevector (x, x, 2, 3, 2, 3); }
inline Float4 lowPairs (Float4 a, Float4 b) noexcept { return __builtin_shufflevector (a, b, 0, 1, 4, 5); }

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

// Four rows of four lanes turned into four columns: lane k of each row becomes column k.
inline void transpose (const Float4 (&rows)[4], Float4 (&columns)[4]) noexcept
{
    const auto t0 = __builtin_shufflevector (rows[0], rows[1], 0, 4, 1, 5), t1 = __builtin_shufflevector (rows[0], rows[1], 2, 6, 3, 7);
    const auto t2 = __builtin_shufflevector (rows[2], rows[3], 0, 4, 1, 5), t3 = __builtin_shufflevector (rows[2], rows[3], 2, 6, 3, 7);
    columns[0] = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
    columns[1] = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
    columns[2] = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
    columns[3] = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
}
} // namespace Lanes
} // namespace Qorvane::dsp
