#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// The host state as the processor saves it: a "KavroState" element whose "STATE_A" and "STATE_B"
// children each hold a slot's parameter tree (JUCE's binary XML wrapper, in JUCE's block text
// form), or, in the plain form, a bare parameter tree that stands for both slots.
namespace SavedState
{
inline constexpr const char* currentFormTag = "KavroState";
inline constexpr const char* parameterTreeTag = "KavroParams";

// The names each slot's parts go by in the current form.
struct SlotNames
{
    const char* state;
    const char* baseline;
    const char* presetPath;
    const char* dirtyMask;
};

inline constexpr SlotNames slotNames[2] {
    { "STATE_A", "BASELINE_A", "presetAPath", "dirtyMaskA" },
    { "STATE_B", "BASELINE_B", "presetBPath", "dirtyMaskB" },
};

// The first child with this tag, ignoring case.
const juce::XmlElement* childIgnoringCase (const juce::XmlElement& parent, const char* tag);

// The parameter tree slot 0 (A) or 1 (B) is restored from, still unchecked: a copy of the root in
// the plain form, else the decoded text of the slot's child; nullptr when that child is missing
// or does not decode.
std::unique_ptr<juce::XmlElement> slotDocument (const juce::XmlElement& root, bool currentForm, int slot);

// True when the saved state (the bytes a restore reads) is of either form and a slot's parameter
// tree holds an attribute that no tree holds, which a restore refuses.
bool holdsForeignTreeAttributes (const juce::MemoryBlock& state);
} // namespace SavedState
