#pragma once

#include "ParameterIds.h"

#include <array>
#include <cstddef>
#include <string_view>

// Every parameter declared once, in the host's order: the layout, the stepped flags of the change
// comparison, the processor's raw value pointers and the engine's defaults all come from here.
enum class ParamKind
{
    decibels,     // two decimals, "dB"
    milliseconds, // the release mapping, "ms"
    highPass,     // the HPF mapping; the minimum is "off"
    lowPass,      // the LPF mapping; the maximum is "off"
    onOff,
    choice
};

struct ParamGroup
{
    const char* id;
    const char* name;
};

inline constexpr std::array<ParamGroup, 4> parameterGroups { {
    { "general", "General" },
    { "mainLimiter", "Main Limiter" },
    { "advanced", "Advanced" },
    { "character", "Character" },
} };

struct ParamDescriptor
{
    const char* id;
    const char* name;
    int group;         // index into parameterGroups
    int versionHint;
    ParamKind kind;
    float minimum;     // real units; a choice's first index
    float maximum;     // a choice's last index
    float defaultValue;
    const char* choices = ""; // a choice's texts, separated by '|'

    constexpr bool isStepped() const noexcept { return kind == ParamKind::onOff || kind == ParamKind::choice; }
};

inline constexpr std::array<ParamDescriptor, 16> parameterTable { {
    { ParamIds::inGainDb,        "Input",  0, 0, ParamKind::decibels,     -30.0f, 30.0f, 0.0f },
    { ParamIds::outGainDb,       "Output", 0, 0, ParamKind::decibels,     -30.0f, 30.0f, 0.0f },
    { ParamIds::bypassOn,        "Bypass", 0, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
    { ParamIds::clampCeilDb,     "Clamp",  1, 0, ParamKind::decibels,     -30.0f, 0.0f, 0.0f },
    { ParamIds::releaseMs,       "Release", 1, 0, ParamKind::milliseconds, 1.0f, 2000.0f, 150.0f },
    { ParamIds::inputHpf,        "HPF",    2, 1, ParamKind::highPass,     hpfOffValue, 20000.0f, hpfOffValue },
    { ParamIds::inputLpf,        "LPF",    2, 1, ParamKind::lowPass,      10.0f, lpfOffValue, lpfOffValue },
    { ParamIds::safeLimiterMode, "Limiter Mode", 2, 0, ParamKind::choice, 0.0f, 2.0f, 1.0f, "Off|Safe|Aggro" },
    { ParamIds::clampLinkMode,   "Channel Mode (ignored in mono)", 2, 0, ParamKind::choice, 0.0f, 1.0f, 0.0f, "Stereo|Dual Mono" },
    { ParamIds::warm,            "Warm",   3, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
    { ParamIds::clara,           "Clara",  3, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
    { ParamIds::mode,            "Mode",   3, 0, ParamKind::choice,       0.0f, 1.0f, 0.0f, "Modern|Vintage" },
    { ParamIds::trafo,           "Trafo",  3, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
    { ParamIds::tube,            "Tube",   3, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
    { ParamIds::grit,            "Grit",   3, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
    { ParamIds::fx,              "FX",     3, 0, ParamKind::onOff,        0.0f, 1.0f, 0.0f },
} };

inline constexpr size_t numParameters = parameterTable.size();

// The position of a parameter in the table; numParameters for an unknown ID.
constexpr size_t parameterIndex (std::string_view id) noexcept
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
        if (id == parameterTable[i].id)
            return i;
    return numParameters;
}

// A known parameter's descriptor, for use at compile time.
constexpr const ParamDescriptor& parameterDescriptor (std::string_view id)
{
    return parameterTable.at (parameterIndex (id));
}

constexpr float defaultValueOf (std::string_view id)
{
    return parameterDescriptor (id).defaultValue;
}
