#pragma once

#include <cmath>

// The nearest whole number, halves going to the even neighbour, as the parameter texts and the
// change comparison both round.
inline double roundHalfToEven (double x) noexcept
{
    if (std::abs (x - std::trunc (x)) == 0.5)
        return 2.0 * std::round (x * 0.5);
    return std::round (x);
}
