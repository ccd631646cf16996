#pragma once

#include <array>

// The sixteen parameter IDs, and the fifteen that make up an A/B slot.
namespace ParamIds
{
inline constexpr const char* inGainDb        = "inGainDb";
inline constexpr const char* outGainDb       = "outGainDb";
inline constexpr const char* bypassOn        = "bypassOn";
inline constexpr const char* clampCeilDb     = "clampCeilDb";
inline constexpr const char* releaseMs       = "releaseMs";
inline constexpr const char* inputHpf        = "inputHpf";
inline constexpr const char* inputLpf        = "inputLpf";
inline constexpr const char* safeLimiterMode = "safeLimiterMode";
inline constexpr const char* clampLinkMode   = "clampLinkMode";
inline constexpr const char* warm            = "warm";
inline constexpr const char* clara           = "clara";
inline constexpr const char* mode            = "mode";
inline constexpr const char* trafo           = "trafo";
inline constexpr const char* tube            = "tube";
inline constexpr const char* grit            = "grit";
inline constexpr const char* fx              = "fx";
} // namespace ParamIds

inline constexpr int numTrackedParams = 15;

// Position i is bit i of a slot's change mask and entry i of its starting points.
inline constexpr std::array<const char*, numTrackedParams> trackedParamIds {
    ParamIds::inGainDb, ParamIds::clampCeilDb, ParamIds::outGainDb, ParamIds::releaseMs,
    ParamIds::inputHpf, ParamIds::inputLpf,    ParamIds::warm,      ParamIds::trafo,
    ParamIds::tube,     ParamIds::clara,       ParamIds::grit,      ParamIds::fx,
    ParamIds::mode,     ParamIds::safeLimiterMode, ParamIds::clampLinkMode
};

// The preset both slots start from, and the fallback for a key whose file is missing.
inline constexpr const char* defaultPresetKey = "Factory/Default";

// The filter parameters reserve one value each for "off".
inline constexpr float hpfOffValue = 0.0f;
inline constexpr float lpfOffValue = 20001.0f;
