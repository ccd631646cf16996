#pragma once

#include "PresetFile.h"
#include "PresetNotice.h"

class PresetManager;

// The one file a save under this name writes, and the one the overwrite question looks at:
// exactly <User folder>/<name>.qor, with the letter case as typed. Empty when the name is not a
// clean name (sanitisePresetName) or its key would not resolve.
juce::File userPresetTarget (const PresetManager& store, const juce::String& cleanName);

// Saving under this name would replace an existing preset file: the user is asked first.
bool userPresetExists (const PresetManager& store, const juce::String& cleanName);

// The notice for a save's result; empty for a saved preset.
PresetNotice presetSaveNotice (PresetSaveError code);
