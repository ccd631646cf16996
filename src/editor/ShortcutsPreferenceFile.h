#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The per-user keyboard shortcut switch: a file of exactly two bytes, "1\n" (on) or "0\n" (off),
// beside the scale setting (~/.config/Qorvane/Rescale-<product>-Shortcuts.pref on Linux).
juce::File getShortcutsPreferenceFile (const juce::String& productName);

// The choice the file holds; nothing when it is missing, not a regular file, unreadable or
// anything but those two bytes exactly (no carriage return, no third byte).
std::optional<bool> readShortcutsPreference (const juce::File& file);

// Creates the folder when needed and replaces the file by a complete temporary file in one move,
// so it never holds a partial choice. False when the folder or the file cannot be written.
bool writeShortcutsPreference (const juce::File& file, bool enabled);
