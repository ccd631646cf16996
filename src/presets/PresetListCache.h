#pragma once

#include "PresetEntry.h"

#include <vector>

class PresetManager;

// The editor's list of the presets on disk, sorted by key. Nothing watches the presets folder, so
// the editor rebuilds the list whenever it is about to be used for browsing or stepping: a preset
// saved or deleted by another instance or outside the plug-in is then listed as it is.
class PresetListCache
{
public:
    // Lists the store's presets anew; an empty folder gives the default preset alone. Without a
    // store the list stays as it was.
    void rebuild (const PresetManager* store);

    // Whether a rebuild has filled the list.
    bool isValid() const noexcept { return valid; }
    const std::vector<PresetEntry>& getEntries() const noexcept { return entries; }

    // The listed key that names this one (the same text, else the same ignoring letter case), or
    // an empty text.
    juce::String findKey (const juce::String& key) const;

    // Sorted entries for these keys, or the default preset alone when there are none.
    static std::vector<PresetEntry> entriesFor (const juce::StringArray& keys);

private:
    std::vector<PresetEntry> entries;
    bool valid = false;
};
