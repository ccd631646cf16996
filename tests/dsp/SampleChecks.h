#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Checks on rendered samples shared by the stage and chain tests.
namespace kavro::test
{
inline bool isNormalOrZero (float v) { return v == 0.0f || std::isnormal (v); }

// The largest step between neighbouring samples in [start, end).
inline float largestStep (const std::vector<float>& s, size_t start, size_t end)
{
    float largest = 0.0f;
    for (size_t n = start + 1; n < end; ++n)
        largest = std::max (largest, std::abs (s[n] - s[n - 1]));
    return largest;
}
} // namespace kavro::test
