/*
 * Holds a sorted snapshot of the store's preset keys and answers lookups from it. Lookups never
 * refresh it, so a rebuild has to come first.
 */
#include "PresetListCache.h"
#include "PresetKeys.h"
#include "PresetManager.h"
#include "PresetOrder.h"

#include <algorithm>

std::vector<PresetEntry> PresetListCache::entriesFor (const juce::StringArray& keys)
{
    std::vector<PresetEntry> list;
    for (const auto& key : keys)
        list.push_back ({ key, key, isFactoryPresetKey (key) });
    std::sort (list.begin(), list.end(), presetKeyLess);

    // After a rebuild the list is therefore never empty, even with no preset on disk.
    if (list.empty())
        list.push_back (defaultPresetEntry());
    return list;
}

void PresetListCache::rebuild (const PresetManager* store)
{
    if (store == nullptr)
        return;
    entries = entriesFor (store->listPresetKeys());
    valid = true;
}

juce::String PresetListCache::findKey (const juce::String& key) const
{
    // Copied in entry order, so the index found refers to the same preset, and the result has the
    // listed spelling rather than the caller's.
    std::vector<juce::String> keys;
    for (const auto& entry : entries)
        keys.push_back (entry.key);
    const auto index = findPresetKeyIndex (keys, key);
    return index >= 0 ? keys[(size_t) index] : juce::String();
}
