#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// Preset keys are paths below the presets folder without ".qor": "Factory/Drum Bus", "User/Mine",
// or a bare name for a file directly in the folder.

// A key inside any folder but "User" (in any letter case); a bare name never is one.
bool isFactoryPresetKey (const juce::String& key);

// The text before the first '/' and after the last one; false unless the key has both.
bool splitPresetKey (const juce::String& key, juce::String& category, juce::String& name);

// Whether the key's last path part (the whole key when there is none) is one of the names,
// ignoring letter case.
bool presetNameMatchesAny (const juce::StringArray& names, const juce::String& key);

// The name a preset is shown by: the last path part of a key with a category, else the key.
juce::String presetDisplayName (const juce::String& key);

// Where the list holds the key that names this one: the same text first, else the same ignoring
// letter case ("User/Bass" and "User/bass" may both exist); -1 when it holds neither.
int findPresetKeyIndex (const std::vector<juce::String>& keys, const juce::String& key);
