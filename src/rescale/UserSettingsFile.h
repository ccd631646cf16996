#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user settings files of Qorvane's products. On Linux JUCE's PropertiesFile would put
// them in a visible folder of the home folder; they belong under ~/.config/<maker> instead.
namespace Qorvane::UserSettingsFile
{
// The options of a per-user file of ours: the maker's folder, JUCE's defaults otherwise.
juce::PropertiesFile::Options options (const juce::String& applicationName, const juce::String& filenameSuffix);

// Where the file for these options lives: ~/.config/<folderName>/<applicationName>.<suffix> on
// Linux, wherever JUCE's PropertiesFile puts it elsewhere; juce::File() where no per-user files
// are kept (see userConfigFolder), and then read gives no values and store writes nothing.
juce::File locate (const juce::PropertiesFile::Options& options);

// The values the file for these options holds. A file that is missing, not a regular file, too
// large or not a sound properties document reads as empty: it is never opened when it could
// block, and never parsed deeper than such a document nests.
juce::PropertySet read (const juce::PropertiesFile::Options& options);

// Sets key to value in the file, keeping its other plain values, and writes it at once in JUCE's XML
// properties form through a temporary file moved over the old one, so that a damaged file (a
// FIFO, a link, an empty folder) is replaced without being opened. Writes nothing when the file
// holds that value already; false when the file could not be written.
bool store (const juce::PropertiesFile::Options& options, const juce::String& key, const juce::var& value);
} // namespace Qorvane::UserSettingsFile
