#pragma once

#include "stateformat/ParameterTable.h"

namespace Qorvane::dsp
{
// One block's settings, read once per block by the processor: the sixteen parameters in their
// plain units (switches as bools, choices as ints) and the editor's options.
struct EngineParameters
{
    float inGainDb = defaultValueOf (ParamIds::inGainDb);
    float outGainDb = defaultValueOf (ParamIds::outGainDb);
    bool bypassOn = defaultValueOf (ParamIds::bypassOn) > 0.5f;
    float clampCeilDb = defaultValueOf (ParamIds::clampCeilDb);
    float releaseMs = defaultValueOf (ParamIds::releaseMs);
    float inputHpf = defaultValueOf (ParamIds::inputHpf);  // below 10 Hz: off
    float inputLpf = defaultValueOf (ParamIds::inputLpf);  // above 20000 Hz: off
    bool warm = defaultValueOf (ParamIds::warm) > 0.5f;
    bool trafo = defaultValueOf (ParamIds::trafo) > 0.5f;
    bool tube = defaultValueOf (ParamIds::tube) > 0.5f;
    bool clara = defaultValueOf (ParamIds::clara) > 0.5f;
    bool grit = defaultValueOf (ParamIds::grit) > 0.5f;
    bool fx = defaultValueOf (ParamIds::fx) > 0.5f;
    int mode = (int) defaultValueOf (ParamIds::mode);                       // 0 Modern, 1 Vintage
    int safeLimiterMode = (int) defaultValueOf (ParamIds::safeLimiterMode); // 0 Off, 1 Safe, 2 Aggro
    int clampLinkMode = (int) defaultValueOf (ParamIds::clampLinkMode);     // 0 Stereo (linked), 1 Dual Mono
    int optionOne = 0;          // clamp knee: 0 OFF, 1 SOFT, 2 ROUND
    int svTptOff = 0;           // 1 takes the input filters out
};
} // namespace Qorvane::dsp
