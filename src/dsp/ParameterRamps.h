#pragma once

#include "RampOrHeld.h"
#include "Smoother.h"

#include <array>
#include <vector>

namespace Qorvane::dsp
{
// The 23 per-sample ramps of a chunk. Index i of a ramp holds its smoother's value after i + 1 steps.
enum class Ramp
{
    inGain, outGain, bypassMix, hpfFreq, lpfFreq, hpfOn, lpfOn,
    ceilGain, ceilDb, ceilShapeGain, ceilClampGain, releaseCoef,
    warmMix, claraMix, trafoMix, tubeMix, gritMix, fxMix, modeMix,
    stateFade, limiterOn, limiterCoef, dualMono
};

inline constexpr int numRamps = 23;

// The parameter smoothers and the arrays they are rendered into once per chunk. A smoother at
// rest fills its ramp only when the value or the chunk length grew since the last fill; the
// ceiling trims and the two release coefficients are written only while they move.
class ParameterRamps
{
public:
    // Ramp lengths from the sample rate; every ramp array freed and allocated again, zeroed.
    void prepare (double sampleRate, int chunkSize);
    void render (int numSamples) noexcept;

    const float* operator[] (Ramp ramp) const noexcept { return rampBuffers[index (ramp)].data(); }

    // The clamp ceilings over the chunk: the trimmed ramps while the ceiling moves, else the held
    // values; and the clamp's and the limiter's release coefficients: the ramp while it moves,
    // else the value at the chunk start.
    RampOrHeld ceilShapeGains() const noexcept { return rampOrHeld (ceilMoving, Ramp::ceilShapeGain, ceilShapeGainHeld); }
    RampOrHeld ceilClampGains() const noexcept { return rampOrHeld (ceilMoving, Ramp::ceilClampGain, ceilClampGainHeld); }
    RampOrHeld releaseCoefs() const noexcept { return rampOrHeld (releaseCoefMoving, Ramp::releaseCoef, releaseCoefAtBlockStart); }

    RampOrHeld limiterCoefs() const noexcept { return rampOrHeld (limiterCoefMoving, Ramp::limiterCoef, limiterCoefAtBlockStart); }

    LinearSmoother inGainSmoother { 1.0f };
    LinearSmoother outGainSmoother { 1.0f };
    MultiplicativeSmoother hpfFreqSmoother { 10.0f };
    MultiplicativeSmoother lpfFreqSmoother { 20000.0f };
    LinearSmoother hpfOnSmoother;
    LinearSmoother lpfOnSmoother;
    LinearSmoother ceilGainSmoother { 1.0f };
    LinearSmoother ceilDbSmoother;
    LinearSmoother releaseCoefSmoother;
    LinearSmoother warmSmoother, claraSmoother, trafoSmoother, tubeSmoother, gritSmoother, fxSmoother;
    LinearSmoother modeSmoother;
    LinearSmoother stateFadeSmoother { 1.0f };
    LinearSmoother limiterOnSmoother;
    LinearSmoother limiterCoefSmoother;
    LinearSmoother dualMonoSmoother;
    LinearSmoother bypassMixSmoother { 1.0f };

    bool ceilMoving = false;
    bool releaseCoefMoving = false;
    bool limiterCoefMoving = false;
    float releaseCoefAtBlockStart = 0.0f;
    float limiterCoefAtBlockStart = 0.0f;
    float ceilShapeGainHeld = 1.0f;
    float ceilClampGainHeld = 1.0f;

private:
    struct FillCache
    {
        float value = 0.0f;
        int length = 0;
    };

    static constexpr size_t index (Ramp ramp) noexcept { return static_cast<size_t> (ramp); }
    RampOrHeld rampOrHeld (bool moving, Ramp ramp, float held) const noexcept
    {
        return moving ? RampOrHeld ((*this)[ramp]) : RampOrHeld (held);
    }
    float* write (Ramp ramp) noexcept { return rampBuffers[index (ramp)].data(); }

    template <typename SmootherType>
    void renderRamp (SmootherType&, FillCache&, Ramp, int numSamples) noexcept;
    template <typename SmootherType>
    void renderCoefficient (SmootherType&, FillCache&, Ramp, bool& moving, float& atStart, int numSamples) noexcept;

    std::array<std::vector<float>, numRamps> rampBuffers;
    std::array<FillCache, 21> rampFillCache {};
};
} // namespace Qorvane::dsp
