#pragma once

#include "PresetNotice.h"

class PresetManager;

// What deleting the preset a confirmation named came to.
enum class PresetDeleteResult
{
    deleted,          // the file is gone and the active slot now holds the default preset
    deletedSlotKept,  // the file is gone; the active slot had moved on to another preset and kept it
    defaultNotLoaded, // the file is gone, but the default preset could not be loaded
    notSelected,      // no key: nothing to delete
    factoryPreset,    // a key outside "User/": factory and other folders' presets are not deleted
    failed            // the key does not resolve, names a folder or a file outside "User", or removal failed
};

// The file part of a delete: removes exactly the user preset file the key names, letter case
// included. A file that is already gone counts as deleted, also when a file of the same name in
// other letter case (another preset) is there: that one stays.
PresetDeleteResult deleteUserPresetFile (const PresetManager& store, const juce::String& key);

// The notice for a delete's result; empty when the file is gone and the default preset loaded.
PresetNotice presetDeleteNotice (PresetDeleteResult result);
