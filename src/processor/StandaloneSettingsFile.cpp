#include "StandaloneSettingsFile.h"
#include "stateformat/PropertiesDocument.h"

namespace
{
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

    if (! writePropertiesDocument (values.getFile(), values))
    {
        juce::Logger::writeToLog ("The settings could not be written to " + values.getFile().getFullPathName()
                                  + "; the file is left as it was, and the next save tries again.");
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
