#pragma once

namespace Qorvane::dsp
{
// One block's settings, read once per block by the processor: the sixteen parameters in their
// plain units (switches as bools, choices as ints) and the editor's options.
struct EngineParameters
{
    float inGainDb = 0.0f;
    float outGainDb = 0.0f;
    bool bypassOn = false;
    float clampCeilDb = 0.0f;
    float releaseMs = 150.0f;
    float inputHpf = 0.0f;      // below 10 Hz: off
    float inputLpf = 20001.0f;  // above 20000 Hz: off
    bool warm = false;
    bool trafo = false;
    bool tube = false;
    bool clara = false;
    bool grit = false;
    bool fx = false;
    int mode = 0;               // 0 Modern, 1 Vintage
    int safeLimiterMode = 1;    // 0 Off, 1 Safe, 2 Aggro
    int clampLinkMode = 0;      // 0 Stereo (linked), 1 Dual Mono
    int optionOne = 0;          // clamp knee: 0 OFF, 1 SOFT, 2 ROUND
    int svTptOff = 0;           // 1 takes the input filters out
};
} // namespace Qorvane::dsp
