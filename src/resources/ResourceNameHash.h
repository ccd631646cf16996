#pragma once

#include <cstdint>

namespace EmbeddedResources
{
// hash = hash * 31 + byte, each byte taken as a signed 8-bit value and the sum wrapping at
// 32 bits, so a name hashes the same whether the compiler's char is signed or not.
constexpr std::int32_t resourceNameHash (const char* name)
{
    std::uint32_t hash = 0;
    for (; *name != 0; ++name)
        hash = hash * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));
    return static_cast<std::int32_t> (hash);
}
} // namespace EmbeddedResources
