#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A slot holds the parameter tree without bypass, the legacy "Oversampling" entry and the
// tree properties that only a preset file carries.
void stripSlotTree (juce::ValueTree& tree);

// Removes every "PARAM" child with this id; later children first, so none is skipped.
void removeParamById (juce::ValueTree& tree, const juce::String& paramId);

// Sets every "PARAM" child, at any depth, that names a parameter to its default value.
void setParamValuesToDefaults (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts);

// A slot blob is the tree as XML in JUCE's binary wrapper. Decoding is bounded (StateDecoding)
// and gives an invalid tree for anything that is not XML or holds attributes no tree holds.
juce::ValueTree slotTreeFromBlob (const void* data, size_t sizeInBytes);
juce::ValueTree slotTreeFromBlob (const juce::MemoryBlock& blob);
juce::MemoryBlock slotBlobFromTree (const juce::ValueTree& tree);
