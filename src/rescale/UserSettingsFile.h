#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings files of Qorvane's products. On Linux JUCE's PropertiesFile would put
// them in a visible folder of the home folder; they belong under ~/.config/<maker> instead.
namespace Qorvane::UserSettingsFile
{
// The options of a per-user file of ours: the maker's folder, JUCE's defaults otherwise.
juce::PropertiesFile::Options options (const juce::String& applicationName, const juce::String& filenameSuffix);

// Where the file for these options lives: ~/.config/<folderName>/<applicationName>.<suffix> on
// Linux, wherever JUCE's PropertiesFile puts it elsewhere.
juce::File locate (const juce::PropertiesFile::Options& options);

// Opens the file for these options (a missing file reads as empty).
std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options);
} // namespace Qorvane::UserSettingsFile
