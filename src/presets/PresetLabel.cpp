/*
 * Chooses the preset name to show by consulting the list first, the disk second and the default
 * preset last. The button text is built from that same key, so the two agree.
 */
#include "PresetLabel.h"
#include "PresetKeys.h"
#include "PresetListCache.h"
#include "PresetManager.h"

namespace
{
juce::String orDefault (const juce::String& key)
{
    return key.isEmpty() ? juce::String (defaultPresetKey) : key;
}

bool namesExistingFile (const PresetManager* store, const juce::String& key)
{
    // This lookup ignores letter case, and a null store counts as no file.
    return store != nullptr && store->resolvePresetFile (key).existsAsFile();
}
} // namespace

juce::String displayedPresetKey (const PresetListCache& cache, const PresetManager* store, const juce::String& activeKey)
{
    // A key of spaces alone is trimmed to nothing and so becomes the default.
    const auto key = orDefault (activeKey.trim());
    if (! cache.isValid())
        return key;

    if (const auto listed = cache.findKey (key); listed.isNotEmpty())
        return listed;
    // Covers a preset saved after the last listing: it is not in the cache yet, but its file
    // exists.
    return namesExistingFile (store, key) ? key : juce::String (defaultPresetKey);
}

juce::String presetLabelText (const PresetListCache& cache, const PresetManager* store, const juce::String& activeKey,
                              juce::uint32 dirtyMask)
{
    auto name = presetDisplayName (displayedPresetKey (cache, store, activeKey));
    if (dirtyMask != 0)
        name << " *";
    return " " + name + " ";
}
