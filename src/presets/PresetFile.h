#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PresetManager;

// Result of writing a user preset; the numbers are what the save dialogs map to messages.
enum class PresetSaveError
{
    saved = 0,
    invalidTarget = 1,
    folderUnavailable = 2,
    noWriteAccess = 3,
    cannotOpenTemporary = 4,
    writeFailed = 5,
    replaceFailed = 6,
    stateUnavailable = 7,
    // Only from the processor's save, which loads what it wrote: the file was written, but
    // loading it back failed, so the active slot keeps what it held.
    savedNotLoaded = 8
};

// Whether any "PARAM" element at any depth of the tree has this id.
bool findParamChild (const juce::ValueTree& tree, const juce::String& parameterId);

// Reads a preset document, refusing what no preset file holds before it reaches the parser: files
// over maxPresetFileBytes, DOCTYPE or entity declarations, and nesting deeper than a preset's.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);
inline constexpr juce::int64 maxPresetFileBytes = 64 * 1024;

// Writes the live parameter state as exactly userPresetTarget (name); on success savedKey is
// "User/<name>". A name that sanitisePresetName would change is refused as an invalid target.
PresetSaveError writeUserPresetFile (PresetManager& store, const juce::String& cleanName, juce::String& savedKey);
