#pragma once

#include "FloatLanes.h"

namespace Qorvane::dsp
{
// t limited to [0, 1], then t^2 (3 - 2 t). T is a float or, lane by lane, a Float4.
template <typename T>
T smoothStep01 (T t) noexcept
{
    using Lanes::constant;
    t = Lanes::clamp (t, T {}, constant<T> (1.0f));
    return t * t * (constant<T> (3.0f) - constant<T> (2.0f) * t);
}
} // namespace Qorvane::dsp
