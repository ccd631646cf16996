/*
 * Stores one yes/no choice per product as a digit and a newline, and reads back only that exact
 * form.
 */
#include "editor/ShortcutsPreferenceFile.h"

#include "rescale/UserSettingsFile.h"
#include "stateformat/RegularFileRead.h"
#include "stateformat/SafeFileWrite.h"

juce::File getShortcutsPreferenceFile (const juce::String& productName)
{
    return Qorvane::UserSettingsFile::locate (
        Qorvane::UserSettingsFile::options ("Rescale-" + productName + "-Shortcuts", "pref"));
}

std::optional<bool> readShortcutsPreference (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The size is tested before bytes[1] is looked at, so an empty or one-byte file is refused
    // without indexing past its end.
    if (! readRegularFile (file, 2, bytes) || bytes.getSize() != 2 || bytes[1] != '\n')
        return std::nullopt;
    if (bytes[0] != '0' && bytes[0] != '1')
        return std::nullopt;
    return bytes[0] == '1';
}

bool writeShortcutsPreference (const juce::File& file, bool enabled)
{
    // The length 2 leaves out the literal's closing NUL, which the reader would refuse as a third
    // byte.
    return writeFileSafely (file, enabled ? "1\n" : "0\n", 2);
}
