#pragma once

#include <juce_core/juce_core.h>

// Relative paths under the presets folder, as the factory manifest and the shipped list hold them.

// Trimmed, backslashes turned into '/', no leading '/', no "//".
juce::String normalisePresetRelPath (const juce::String& text);

// True only for "Factory/<name>.qor": one visible file name directly inside the Factory folder,
// never anything under "User", never a path that climbs out or names a drive.
bool isShippedPresetPath (const juce::String& text);

// folder/relativePath exactly as written: unlike juce::File::getChildFile, a leading '~' names a
// file of that name, never a home folder.
juce::File childFileExactly (const juce::File& folder, const juce::String& relativePath);

// True when the file lies below the folder: the folder's whole path components, byte for byte,
// begin the file's path. Never for juce::File() as either.
bool isInsideFolder (const juce::File& file, const juce::File& folder);

// folder/relativePath, or juce::File() when the folder is juce::File().
juce::File childFolderOf (const juce::File& folder, const juce::String& relativePath);
