#include "StandaloneSettingsFile.h"
#include "stateformat/PropertiesDocument.h"

#include <cerrno>
#include <system_error>

namespace
{
// A folder that cannot be made, or a folder or file that may not be written, stays so until
// someone mends it: only other failures (a full disk, a quota) may pass by the next save.
bool aRetryCanHelp (int systemError)
{
    return systemError != ENOENT && systemError != ENOTDIR && systemError != EACCES && systemError != EPERM
        && systemError != EROFS;
}

juce::String failureMessage (const juce::File& file, int systemError)
{
    return "The settings could not be written to " + file.getFullPathName() + ": "
         + juce::String (std::generic_category().message (systemError)) + ". "
         + (aRetryCanHelp (systemError) ? "The file is left as it was, and the next save tries again."
                                        : "Nothing is saved until its folder exists and both the folder and the file may be written.");
}

juce::PropertiesFile::Options readOnlyOptions()
{
    juce::PropertiesFile::Options options;
    options.doNotSave = true;                 // JUCE's own save, its destructor's included, writes nothing
    options.millisecondsBeforeSaving = -1;    // and its timer never starts
    return options;
}
} // namespace

StandaloneSettingsFile::StandaloneSettingsFile (const juce::File& settingsFile, int delayMs)
    : saveDelayMs (delayMs), values (settingsFile, readOnlyOptions())
{
    values.addChangeListener (this);
}

StandaloneSettingsFile::~StandaloneSettingsFile()
{
    values.removeChangeListener (this);
    save();
}

bool StandaloneSettingsFile::save()
{
    stopTimer();
    if (! values.needsToBeSaved())
        return true;

    if (const auto outcome = writePropertiesDocument (values.getFile(), values); ! outcome.written())
    {
        juce::Logger::writeToLog (failureMessage (values.getFile(), outcome.systemError));
        return false;
    }
    values.setNeedsToBeSaved (false);
    return true;
}

void StandaloneSettingsFile::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (values.needsToBeSaved())
        startTimer (saveDelayMs);
}

void StandaloneSettingsFile::timerCallback()
{
    save();
}
