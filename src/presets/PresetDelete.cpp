/*
 * Deletes one user preset file and turns the outcome of a delete into a notice. The key is refused
 * by its text first, then resolved to a file and checked again by location. The results about the
 * active slot are not produced here, only worded.
 */
#include "PresetDelete.h"
#include "PresetKeys.h"
#include "PresetManager.h"
#include "PresetPaths.h"

PresetDeleteResult deleteUserPresetFile (const PresetManager& store, const juce::String& key)
{
    const auto k = key.trim();
    if (k.isEmpty())
        return PresetDeleteResult::notSelected;
    if (isFactoryPresetKey (k))
        return PresetDeleteResult::factoryPreset;

    const auto file = store.resolvePresetFileExactly (k);
    if (file == juce::File() || file.isDirectory())
        return PresetDeleteResult::failed;
    // Tested before the folder check, so a bare name with no file anywhere counts as deleted,
    // although it resolves to a path outside "User".
    if (! file.exists())
        return PresetDeleteResult::deleted;
    // Only files inside "User" are deleted: never a factory file, nor one directly in the presets folder.
    if (! isInsideFolder (file, store.userDir))
        return PresetDeleteResult::failed;
    // Success needs both a true return and a file that is really gone.
    return file.deleteFile() && ! file.exists() ? PresetDeleteResult::deleted : PresetDeleteResult::failed;
}

PresetNotice presetDeleteNotice (PresetDeleteResult result)
{
    switch (result)
    {
        case PresetDeleteResult::deleted:
        case PresetDeleteResult::deletedSlotKept:  return {};
        case PresetDeleteResult::defaultNotLoaded: return presetLoadNotice();
        case PresetDeleteResult::notSelected:      return { "Delete Preset", "No preset selected. Select a preset to delete." };
        case PresetDeleteResult::factoryPreset:    return { "Delete Preset", "Factory presets cannot be deleted." };
        // Leaves the switch for the general failure text below.
        case PresetDeleteResult::failed:           break;
    }
    return { "Delete Preset", "We couldn't delete this preset. Please try again." };
}
