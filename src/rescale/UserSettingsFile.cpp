#include "rescale/UserSettingsFile.h"

#include "stateformat/PropertiesDocument.h"
#include "stateformat/UserConfigFolder.h"

namespace Qorvane::UserSettingsFile
{
namespace
{
// A settings file of ours holds a few short values.
constexpr size_t maxUserSettingsBytes = 64 * 1024;
} // namespace

juce::PropertiesFile::Options options (const juce::String& applicationName, const juce::String& filenameSuffix)
{
    juce::PropertiesFile::Options result;
    result.applicationName = applicationName;
    result.filenameSuffix = filenameSuffix;
    result.folderName = "Qorvane";
    result.osxLibrarySubFolder = "Application Support";
    return result;
}

juce::File locate (const juce::PropertiesFile::Options& options)
{
   #if JUCE_LINUX || JUCE_BSD
    const auto folder = userConfigFolder();
    if (folder == juce::File())
        return {};
    const auto suffix = options.filenameSuffix.trimCharactersAtStart (".");
    return folder.getChildFile (options.folderName)
        .getChildFile (options.applicationName + (suffix.isEmpty() ? juce::String() : "." + suffix));
   #else
    return options.getDefaultFile();
   #endif
}

juce::PropertySet read (const juce::PropertiesFile::Options& options)
{
    juce::PropertySet values (options.ignoreCaseOfKeyNames);
    if (const auto document = readPropertiesDocument (locate (options), maxUserSettingsBytes); document.xml != nullptr)
        values.restoreFromXml (*document.xml);
    return values;
}

bool store (const juce::PropertiesFile::Options& options, const juce::String& key, const juce::var& value)
{
    auto values = read (options);
    if (values.getValue (key) == value.toString())
        return true;

    // A folder in the file's place is removed only when empty: JUCE's move would retry a
    // non-empty one for half a second on the message thread.
    const auto file = locate (options);
    if (file.isDirectory() && ! file.deleteFile())
        return false;

    values.setValue (key, value);
    return writePropertiesDocument (file, values).written();
}
} // namespace Qorvane::UserSettingsFile
