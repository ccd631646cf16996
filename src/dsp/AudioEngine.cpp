#include "AudioEngine.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
 #define KAVRO_WIDE_CHAIN 1
#else
 #define KAVRO_WIDE_CHAIN 0
#endif

namespace Qorvane::dsp
{
namespace
{
bool processorHasAvx2() noexcept
{
#if KAVRO_WIDE_CHAIN
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

float onOff (bool on) noexcept { return on ? 1.0f : 0.0f; }

// A sample that is not a finite number enters the chain as silence, so it cannot poison the
// filter, clamp or limiter state.
float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

float levelDb (float peak) noexcept
{
    return peak > 0.0f ? std::max (-100.0f, 20.0f * std::log10 (peak)) : -100.0f;
}

float limitedGain (float gain) noexcept { return std::clamp (gain, 0.000001f, 1.0f); }

bool rampMoves (const float* ramp, int numSamples, float tolerance) noexcept
{
    return numSamples >= 2 && std::abs (ramp[numSamples - 1] - ramp[0]) > tolerance;
}
} // namespace

//==============================================================================
void AudioEngine::prepare (double sampleRate, int blockSize, int numChannels, const EngineParameters& p)
{
    sampleRateF = (float) std::max (sampleRate, 1.0);
    preparedBlockSize = std::max (blockSize, 32768);
    chunkSize = std::max (preparedBlockSize, 1);

    ramps.prepare (sampleRate, chunkSize);
    setCurrentValues (p);

    clamp.resetGains();
    limiter.resetGains();
    heldOutput[0] = heldOutput[1] = 0.0f;
    lastOutput[0] = lastOutput[1] = 0.0f;

    dryBuffer.setSize (2, preparedBlockSize, false, false, true);

    const auto cutoffs = inputCutoffs (p.inputHpf, p.inputLpf, sampleRateF);
    inputFilters.prepare (sampleRate, blockSize, cutoffs.highPassHz, cutoffs.lowPassHz);
    character.prepare (sampleRate, blockSize, numChannels);

    limiterModeCache = p.safeLimiterMode;
    limiterRateCache = sampleRateF;
    lastLinkMode = p.clampLinkMode;
    wideInstructions = processorHasAvx2();
}

// The smoothers that follow one setting each. `assign` jumps (preparation) or sets a target (block).
template <typename Assign>
void AudioEngine::assignSettings (const EngineParameters& p, const InputCutoffs& cutoffs, bool filtersOn, Assign&& assign) noexcept
{
    assign (ramps.inGainSmoother, inGainCache.get (p.inGainDb, decibelsToGain));
    assign (ramps.outGainSmoother, outGainCache.get (p.outGainDb, decibelsToGain));
    assign (ramps.hpfOnSmoother, onOff (filtersOn && cutoffs.highPassOn));
    assign (ramps.lpfOnSmoother, onOff (filtersOn && cutoffs.lowPassOn));
    assign (ramps.ceilGainSmoother, ceilGainCache.get (p.clampCeilDb, decibelsToGain));
    assign (ramps.ceilDbSmoother, p.clampCeilDb);
    assign (ramps.warmSmoother, onOff (p.warm));
    assign (ramps.claraSmoother, onOff (p.clara));
    assign (ramps.trafoSmoother, onOff (p.trafo));
    assign (ramps.tubeSmoother, onOff (p.tube));
    assign (ramps.gritSmoother, onOff (p.grit));
    assign (ramps.fxSmoother, onOff (p.fx));
    assign (ramps.modeSmoother, onOff (p.mode != 0));
}

// Every smoother starts on its setting, without a ramp; the filter weights ignore svTptOff here.
void AudioEngine::setCurrentValues (const EngineParameters& p) noexcept
{
    const auto cutoffs = inputCutoffs (p.inputHpf, p.inputLpf, sampleRateF);
    const auto jump = [] (auto& smoother, float value) { smoother.setCurrentAndTargetValue (value); };

    assignSettings (p, cutoffs, true, jump);
    jump (ramps.hpfFreqSmoother, cutoffs.highPassHz);
    jump (ramps.lpfFreqSmoother, cutoffs.lowPassHz);
    jump (ramps.releaseCoefSmoother, releaseCoefficient (p.releaseMs));
    jump (ramps.limiterOnSmoother, onOff (p.safeLimiterMode != 0));
    jump (ramps.dualMonoSmoother, onOff (p.clampLinkMode != 0));
    jump (ramps.limiterCoefSmoother, limiterCoefficient (p.safeLimiterMode));
    jump (ramps.bypassMixSmoother, onOff (! p.bypassOn));
    jump (ramps.stateFadeSmoother, 1.0f);
}

void AudioEngine::reset() noexcept
{
    clamp.resetGains();
    limiter.resetGains();
    character.reset();
    heldOutput[0] = heldOutput[1] = 0.0f;
    lastOutput[0] = lastOutput[1] = 0.0f;
    inputFilters.reset();
}

bool AudioEngine::canProcess (const juce::AudioBuffer<float>& buffer) const noexcept
{
    // An empty block has no last sample for the meters and the held output to read.
    return preparedBlockSize > 0 && chunkSize > 0 && buffer.getNumSamples() > 0
        && buffer.getNumChannels() > 0 && buffer.getNumChannels() <= 2
        && buffer.getNumChannels() <= dryBuffer.getNumChannels();
}

void AudioEngine::startStateFade (int numChannels) noexcept
{
    heldOutput[0] = lastOutput[0];
    heldOutput[1] = numChannels >= 2 ? lastOutput[1] : lastOutput[0];
    ramps.stateFadeSmoother.setCurrentAndTargetValue (0.0f);
    ramps.stateFadeSmoother.setTargetValue (1.0f);
}

//==============================================================================
BlockMeters AudioEngine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& p) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    const auto bypassMoving = setUpBypass (p.bypassOn, numSamples);
    const auto fullyBypassed = ! ramps.bypassMixSmoother.isSmoothing()
                            && ramps.bypassMixSmoother.getCurrentValue() <= 0.0001f;

    filtersEnabled = p.svTptOff <= 0;
    clamp.setShape (std::min (std::max (p.mode != 0 ? 1 : 0, p.optionOne), 2));
    ramps.limiterOnSmoother.setTargetValue (onOff (p.safeLimiterMode != 0));
    ramps.dualMonoSmoother.setTargetValue (onOff (p.clampLinkMode != 0));
    changeLinkMode (p.clampLinkMode, numChannels);
    updateLimiterCoefficient (p.safeLimiterMode);
    setTargets (p);

    auto inputPeak = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        inputPeak = std::max (inputPeak, buffer.getMagnitude (c, 0, numSamples));
    character.resetIdleStages (p, ramps, inputPeak);
    character.updateDrift (numSamples);

    ramps.releaseCoefSmoother.setTargetValue (releaseCoefficient (p.releaseMs));

    if (fullyBypassed)
        return processBypassed (buffer);

    blockInputPeak = 0.0f;
    outPeak[0] = outPeak[1] = 0.0f;
    clamp.startBlock();
    character.startBlock();
    limiter.startBlock();

    for (int offset = 0; offset < numSamples;)
    {
        const auto chunk = std::min (numSamples - offset, chunkSize);

        if (bypassMoving)
            for (int c = 0; c < numChannels; ++c)
                dryBuffer.copyFrom (c, 0, buffer, c, offset, chunk);

        ramps.render (chunk);
        startChunk (chunk, numChannels);

        if (numChannels == 1)
            runChunk<1> (buffer.getArrayOfWritePointers(), offset, chunk);
        else
            runChunk<2> (buffer.getArrayOfWritePointers(), offset, chunk);

        finishChunk (buffer, offset, chunk, bypassMoving);
        offset += chunk;
    }

    return finishBlock (buffer, false);
}

// Returns whether the bypass mix moves in this block. A block too long for the dry buffer
// cannot be crossfaded: the mix jumps instead.
bool AudioEngine::setUpBypass (bool bypassOn, int numSamples) noexcept
{
    auto& mix = ramps.bypassMixSmoother;
    mix.setTargetValue (onOff (! bypassOn));

    const auto moving = mix.isSmoothing() || mix.getCurrentValue() < 0.9999f || mix.getTargetValue() < 0.9999f;
    if (moving && (numSamples > preparedBlockSize || numSamples > dryBuffer.getNumSamples()))
    {
        mix.setCurrentAndTargetValue (mix.getTargetValue());
        return false;
    }
    return moving;
}

// The gain in use carries over between linked and dual mono. A mono stream always uses the
// linked clamp gain and the left limiter gain, so nothing is handed over there.
void AudioEngine::changeLinkMode (int linkMode, int numChannels) noexcept
{
    if (linkMode == lastLinkMode)
        return;

    if (numChannels == 2)
    {
        clamp.handOverLinkMode (linkMode != 0);
        limiter.handOverLinkMode (linkMode != 0);
    }
    lastLinkMode = linkMode;
}

void AudioEngine::updateLimiterCoefficient (int limiterMode) noexcept
{
    if (limiterMode == limiterModeCache && std::abs (sampleRateF - limiterRateCache) <= 0.5f)
        return;

    ramps.limiterCoefSmoother.setTargetValue (limiterCoefficient (limiterMode));
    limiterModeCache = limiterMode;
    limiterRateCache = sampleRateF;
}

float AudioEngine::limiterCoefficient (int limiterMode) const noexcept
{
    const auto seconds = limiterMode == 2 ? 0.01f : 0.15f;
    return std::exp (-1.0f / (seconds * sampleRateF));
}

float AudioEngine::releaseCoefficient (float releaseMs) noexcept
{
    const auto key = -1.0f / (std::max (releaseMs, 1.0f) * 0.001f * sampleRateF);
    return releaseCoefCache.get (key, [] (float k) { return std::exp (k); });
}

// A filter that is switched off keeps its frequency target, so it fades out at its last cut-off.
void AudioEngine::setTargets (const EngineParameters& p) noexcept
{
    const auto cutoffs = inputCutoffs (p.inputHpf, p.inputLpf, sampleRateF);
    assignSettings (p, cutoffs, filtersEnabled, [] (auto& smoother, float value) { smoother.setTargetValue (value); });

    if (cutoffs.highPassOn)
        ramps.hpfFreqSmoother.setTargetValue (cutoffs.highPassHz);
    if (cutoffs.lowPassOn)
        ramps.lpfFreqSmoother.setTargetValue (cutoffs.lowPassHz);
}

InputFilterSection::Ramps AudioEngine::inputFilterRamps() const noexcept
{
    return { ramps[Ramp::inGain], ramps[Ramp::hpfFreq], ramps[Ramp::lpfFreq], ramps[Ramp::hpfOn], ramps[Ramp::lpfOn] };
}

//==============================================================================
void AudioEngine::startChunk (int numSamples, int numChannels) noexcept
{
    const auto filtersMoving = ramps.hpfFreqSmoother.isSmoothing() || ramps.lpfFreqSmoother.isSmoothing()
                            || rampMoves (ramps[Ramp::hpfFreq], numSamples, 0.00001f)
                            || rampMoves (ramps[Ramp::lpfFreq], numSamples, 0.00001f);
    inputFilters.startChunk (inputFilterRamps(), numSamples, numChannels, filtersEnabled, filtersMoving);
    character.startChunk (ramps, numSamples);
    linkPath = linkPathFor (ramps[Ramp::dualMono], numSamples);
    limiter.startChunk (ramps[Ramp::limiterOn], numSamples);
}

namespace
{
// Whether every sample of the chunk has a magnitude at or below limit (never for a NaN).
template <int numChannels>
bool allWithin (const float* const* chunk, int numSamples, float limit) noexcept
{
    int outside = 0;  // an int, not a bool, so that the loop runs in vector registers
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            outside |= ! (std::abs (chunk[c][i]) <= limit);
    return outside == 0;
}

bool allEqual (const float* ramp, int numSamples, float value) noexcept
{
    int differs = 0;
    for (int i = 0; i < numSamples; ++i)
        differs |= ramp[i] != value;
    return differs == 0;
}

// Runs one step of the chain over every frame of a chunk, in place.
template <int numChannels, typename Step>
void forEachFrame (float* const* chunk, int numSamples, Step&& step) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        float frame[2] { chunk[0][i], chunk[numChannels - 1][i] };
        step (i, frame);
        for (int c = 0; c < numChannels; ++c)
            chunk[c][i] = frame[c];
    }
}
} // namespace

// The chain is built twice from the same source: for the baseline instruction set and for AVX2,
// whose three-operand and blend instructions do the same arithmetic in fewer steps. Neither
// build fuses a multiply and an add, so both give every sample bit for bit the same.
template <int numChannels>
void AudioEngine::runChunk (float* const* channels, int offset, int numSamples) noexcept
{
#if KAVRO_WIDE_CHAIN
    if (wideInstructions)
    {
        processChunkWide<numChannels> (channels, offset, numSamples);
        return;
    }
#endif
    processChunkBaseline<numChannels> (channels, offset, numSamples);
}

template <int numChannels>
[[gnu::flatten]] void AudioEngine::processChunkBaseline (float* const* channels, int offset, int numSamples) noexcept
{
    processChunk<numChannels> (channels, offset, numSamples);
}

#if KAVRO_WIDE_CHAIN
template <int numChannels>
[[gnu::flatten, gnu::target ("avx2")]] void AudioEngine::processChunkWide (float* const* channels, int offset, int numSamples) noexcept
{
    processChunk<numChannels> (channels, offset, numSamples);
}
#endif

// The fixed per-sample chain, one step at a time over the whole chunk. Each step's state depends
// only on its own input and the ramps, so this gives exactly the result of running the chain
// sample by sample, while each pass stays short enough for the processor to overlap samples.
template <int numChannels>
void AudioEngine::processChunk (float* const* channels, int offset, int numSamples) noexcept
{
    float* const chunk[2] { channels[0] + offset, channels[numChannels - 1] + offset };
    using Stage = CharacterChain::Stage;

    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < numSamples; ++i)
            chunk[c][i] = finiteOrZero (chunk[c][i]);
        const auto range = juce::FloatVectorOperations::findMinAndMax (chunk[c], numSamples);
        blockInputPeak = std::max ({ blockInputPeak, range.getEnd(), -range.getStart() });
    }

    const auto pass = [&] (auto&& step) { forEachFrame<numChannels> (chunk, numSamples, step); };
    if (numChannels == 2 && inputFilters.isSettledStereo())
        inputFilters.processSettledStereo (chunk[0], chunk[1], numSamples);
    else
        pass ([this] (int i, float* frame) { inputFilters.process<numChannels> (i, frame); });
    const auto stage = [&] (auto which) {
        if (character.runsInChunk (which))
            character.process<decltype (which)::value, numChannels> (chunk, numSamples);
    };
    stage (std::integral_constant<Stage, Stage::warm> {});
    stage (std::integral_constant<Stage, Stage::clara> {});
    stage (std::integral_constant<Stage, Stage::trafo> {});
    stage (std::integral_constant<Stage, Stage::tube> {});
    stage (std::integral_constant<Stage, Stage::grit> {});
    if (! clampRests<numChannels> (chunk, numSamples))
        clamp.process<numChannels> (chunk, numSamples, clampControls(), linkPath, ramps[Ramp::dualMono]);
    stage (std::integral_constant<Stage, Stage::fx> {});

    const auto* outGain = ramps[Ramp::outGain];
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            chunk[c][i] *= outGain[i];
    if (! limiterRests<numChannels> (chunk, numSamples))
        pass ([this] (int i, float* frame) { applySafeLimiter<numChannels> (i, frame); });
}

// A chunk that stays below the clamp's resting level passes it exactly unchanged, so the clamp
// is left out for it.
template <int numChannels>
bool AudioEngine::clampRests (const float* const* chunk, int numSamples) const noexcept
{
    if (ramps.ceilMoving || ramps.releaseCoefMoving)
        return false;
    if (clamp.gritPullsKnee() && ! allEqual (ramps[Ramp::gritMix], numSamples, 0.0f))
        return false;

    const auto path = numChannels == 1 ? LinkPath::linked : linkPath;
    const auto level = clamp.restingLevel (ramps.ceilClampGainHeld, ramps.ceilShapeGainHeld, ramps.releaseCoefAtBlockStart, path);
    return allWithin<numChannels> (chunk, numSamples, level);
}

// Likewise for the limiter: inactive, or fully on with every sample below its resting level.
template <int numChannels>
bool AudioEngine::limiterRests (const float* const* chunk, int numSamples) const noexcept
{
    if (! limiter.isActive())
        return true;
    if (ramps.limiterCoefMoving || ! allEqual (ramps[Ramp::limiterOn], numSamples, 1.0f))
        return false;

    const auto path = numChannels == 1 ? LinkPath::dualMono : linkPath;
    return allWithin<numChannels> (chunk, numSamples, limiter.restingLevel (ramps.limiterCoefAtBlockStart, path));
}

Clamp::Controls AudioEngine::clampControls() const noexcept
{
    return { ramps.ceilClampGains(), ramps.ceilShapeGains(), ramps.releaseCoefs(), ramps[Ramp::gritMix] };
}

template <int numChannels>
void AudioEngine::applySafeLimiter (int i, float* frame) noexcept
{
    const auto on = ramps[Ramp::limiterOn][i];
    if constexpr (numChannels == 1)
        frame[0] = limiter.processMono (frame[0], on, ramps.limiterCoefAt (i));
    else
        limiter.processStereo (frame[0], frame[1], on, ramps.limiterCoefAt (i), linkPath, ramps[Ramp::dualMono][i]);
}

// Silence rule, then the bypass crossfade and the state-change fade on the chain's output.
void AudioEngine::finishChunk (juce::AudioBuffer<float>& buffer, int offset, int numSamples, bool bypassMoving) noexcept
{
    if (blockInputPeak <= 0.000001f)
    {
        clamp.resetGains();
        limiter.resetGains();
        character.resetGritDynamics();
    }

    const auto* fade = ramps[Ramp::stateFade];
    const auto* mix = ramps[Ramp::bypassMix];
    const auto fadeActive = rampMoves (fade, numSamples, 0.000001f) || fade[0] < 0.9999f;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* out = buffer.getWritePointer (c, offset);
        const auto* dry = dryBuffer.getReadPointer (c);
        const auto held = heldOutput[c];

        if (bypassMoving)
            for (int i = 0; i < numSamples; ++i)
                out[i] = dry[i] + (out[i] - dry[i]) * mix[i];
        if (fadeActive)
            for (int i = 0; i < numSamples; ++i)
                out[i] = held + (out[i] - held) * fade[i];

        const auto range = juce::FloatVectorOperations::findMinAndMax (out, numSamples);
        outPeak[c] = std::max ({ outPeak[c], range.getEnd(), -range.getStart() });
    }
}

BlockMeters AudioEngine::finishBlock (const juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto last = buffer.getNumSamples() - 1;
    BlockMeters meters;

    for (int c = 0; c < 2; ++c)
    {
        const auto source = std::min (c, numChannels - 1);
        lastOutput[c] = buffer.getSample (source, last);
        meters.outputLevelDb[c] = levelDb (outPeak[source]);

        if (! bypassed)
        {
            const auto gain = limitedGain (limitedGain (clamp.lowestGain (source))
                                           * limitedGain (character.gritLowestGain (source))
                                           * limitedGain (limiter.lowestGain (source)));
            meters.gainReductionDb[c] = 20.0f * std::log10 (gain);
        }
    }
    return meters;
}

//==============================================================================
// Fully bypassed: the host buffer passes untouched while the ramps keep moving and the input
// filters keep following the input, so that the return from bypass finds them current.
BlockMeters AudioEngine::processBypassed (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    for (int offset = 0; offset < numSamples;)
    {
        const auto chunk = std::min (numSamples - offset, chunkSize);
        ramps.render (chunk);

        if (filtersEnabled)
        {
            const auto moving = rampMoves (ramps[Ramp::hpfFreq], chunk, 0.000001f)
                             || rampMoves (ramps[Ramp::lpfFreq], chunk, 0.000001f);
            inputFilters.startChunk (inputFilterRamps(), chunk, numChannels, true, moving);

            if (numChannels == 1)
                followInputFilters<1> (buffer, offset, chunk);
            else
                followInputFilters<2> (buffer, offset, chunk);
        }
        offset += chunk;
    }

    clamp.resetGains();
    limiter.resetGains();
    character.resetGritDynamics();

    for (int c = 0; c < numChannels; ++c)
        outPeak[c] = buffer.getMagnitude (c, 0, numSamples);
    buffer.getArrayOfWritePointers();  // marks the buffer as not cleared

    return finishBlock (buffer, true);
}

// Each filter takes what it would take on the processing path, the low-pass included: the input
// weighted by the high-pass's on ramp. Only the result is thrown away.
template <int numChannels>
void AudioEngine::followInputFilters (const juce::AudioBuffer<float>& buffer, int offset, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        float frame[2] {};
        for (int c = 0; c < numChannels; ++c)
            frame[c] = finiteOrZero (buffer.getSample (c, offset + i));
        inputFilters.process<numChannels> (i, frame);
    }
}
} // namespace Qorvane::dsp
