#pragma once

#include "FloatLanes.h"

namespace Qorvane::dsp
{
// The rational saturation shared by the stages: w limited to [-3, 3], then
// w (27 + w^2) / (27 + 9 w^2). T is a float or, lane by lane, a Float4.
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
} // namespace Qorvane::dsp
