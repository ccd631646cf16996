#include "rescale/UserSettingsFile.h"

namespace Qorvane::UserSettingsFile
{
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
    const auto suffix = options.filenameSuffix.trimCharactersAtStart (".");
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + (suffix.isEmpty() ? juce::String() : "." + suffix));
   #else
    return options.getDefaultFile();
   #endif
}

std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options)
{
    return std::make_unique<juce::PropertiesFile> (locate (options), options);
}
} // namespace Qorvane::UserSettingsFile
