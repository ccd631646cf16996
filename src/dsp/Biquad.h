#pragma once

#include "FilterDesign.h"

#include <cmath>

// Our own second-order section (transposed direct form II). Results of 1e-8 and below are
// flushed to zero so that a decaying tail ends in exact silence.
struct Biquad
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
    bool active = false;

    // Divides by a0 in double precision, stores floats and clears the state.
    void prepare (const FilterDesign::Sections<double>& design) noexcept
    {
        b0 = static_cast<float> (design.b0 / design.a0);
        b1 = static_cast<float> (design.b1 / design.a0);
        b2 = static_cast<float> (design.b2 / design.a0);
        a1 = static_cast<float> (design.a1 / design.a0);
        a2 = static_cast<float> (design.a2 / design.a0);
        clear();
        active = true;
    }

    void clear() noexcept { z1 = z2 = 0.0f; }

    float process (float x) noexcept
    {
        auto y = b0 * x + z1;
        if (! (std::abs (y) > 0.00000001f))
            y = 0.0f;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
