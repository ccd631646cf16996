#pragma once

#include "FloatLanes.h"

namespace Qorvane::dsp
{
// The curves the stages share. T is a float or, lane by lane, a Float4.

// The rational saturation: w limited to [-3, 3], then w (27 + w^2) / (27 + 9 w^2).
template <typename T>
T padeCore (T w) noexcept
{
    using Lanes::constant;
    w = Lanes::clamp (w, constant<T> (-3.0f), constant<T> (3.0f));
    const auto w2 = w * w;
    return w * (constant<T> (27.0f) + w2) / (constant<T> (27.0f) + constant<T> (9.0f) * w2);
}

template <typename Drive, typename T>
T padeTanh (Drive drive, T x) noexcept
{
    return padeCore (drive * x) / drive;
}

// t limited to [0, 1], then t^2 (3 - 2 t).
template <typename T>
T smoothStep01 (T t) noexcept
{
    using Lanes::constant;
    t = Lanes::clamp (t, T {}, constant<T> (1.0f));
    return t * t * (constant<T> (3.0f) - constant<T> (2.0f) * t);
}
} // namespace Qorvane::dsp
