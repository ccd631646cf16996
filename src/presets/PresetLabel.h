#pragma once

#include <juce_core/juce_core.h>

class PresetListCache;
class PresetManager;

// The key the preset name display stands for. With the list filled: the listed key that names the
// active one, in the letter case it has on disk; a key listed nowhere stays while its file exists
// and is the default preset once it is gone. Before the first listing the active key as it is.
// An empty key is the default preset.
juce::String displayedPresetKey (const PresetListCache& cache, const PresetManager* store, const juce::String& activeKey);

// The preset-name button's text: " name ", or " name * " while the active slot is modified.
juce::String presetLabelText (const PresetListCache& cache, const PresetManager* store, const juce::String& activeKey,
                              juce::uint32 dirtyMask);
