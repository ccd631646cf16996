/*
 * Works out which file a user preset is saved to, whether that file is already there, and what to
 * tell the user afterwards. The overwrite question uses the same target function as the save, so
 * both look at the same path.
 */
#include "UserPresetSave.h"
#include "PresetManager.h"
#include "PresetNames.h"
#include "PresetPaths.h"

juce::File userPresetTarget (const PresetManager& store, const juce::String& cleanName)
{
    // A key holding ".." never resolves, so such a preset could not be loaded back.
    juce::String clean, error;
    // The name must already be clean: "Bass." is refused here, not quietly saved as "Bass".
    if (! sanitisePresetName (cleanName, clean, error) || clean != cleanName || clean.contains (".."))
        return {};

    const auto target = childFileExactly (store.userDir, clean + ".qor");
    // When the store has no folders, userDir is empty and the joined path lies at the root. Its
    // parent then differs from userDir, and the result is an empty file.
    return target.getParentDirectory() == store.userDir ? target : juce::File();
}

bool userPresetExists (const PresetManager& store, const juce::String& cleanName)
{
    const auto target = userPresetTarget (store, cleanName);
    return target.exists() && ! target.isDirectory();
}

PresetNotice presetSaveNotice (PresetSaveError code)
{
    const juce::String tryAgain ("We couldn't save your preset. Please try again.");
    switch (code)
    {
        case PresetSaveError::saved:               return {};
        case PresetSaveError::invalidTarget:       return { "Invalid Name", "This preset name can't be used. Please choose another name." };
        case PresetSaveError::folderUnavailable:
        case PresetSaveError::noWriteAccess:
        case PresetSaveError::cannotOpenTemporary:
        case PresetSaveError::writeFailed:
        case PresetSaveError::replaceFailed:       return { "Preset not saved", tryAgain };
        case PresetSaveError::stateUnavailable:    return { "Save Failed", tryAgain };
        case PresetSaveError::savedNotLoaded:      return presetLoadNotice();
    }
    // Reached only by a value that is none of the cases above.
    return { "Preset not saved", tryAgain };
}
