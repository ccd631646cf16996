#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The resolution at which a tracked parameter counts as changed: a hundredth of a dB or a
// millisecond, whole hertz, whole steps; every position inside a filter's off zone is "off".
double quantiseForCompare (juce::StringRef paramId, double realValue) noexcept;

// Whether two normalised values of a tracked parameter count as the same setting.
// Allocation-free, so the audio thread may call it.
bool valuesEquivalent (const juce::AudioProcessorValueTreeState& apvts, juce::StringRef paramId,
                       float normalisedA, float normalisedB) noexcept;
