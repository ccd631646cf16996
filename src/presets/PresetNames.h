#pragma once

#include <juce_core/juce_core.h>

// Names the user types for a preset become file names in the "User" folder. A clean name is
// trimmed, at most maxPresetNameLength code points, free of characters that file systems refuse
// or that would split a path, never ".", ".." or a reserved device name, and never ends in ".qor"
// or a dot.
inline constexpr int maxPresetNameLength = 36;

// True with the cleaned name in clean, or false with the reason in error.
bool sanitisePresetName (const juce::String& input, juce::String& clean, juce::String& error);

// CON, PRN, AUX, NUL, and COM1 to COM9 and LPT1 to LPT9; base is upper case and has no extension.
bool isReservedDeviceName (const juce::String& base);
