#include "common/RefusedSystemCalls.h"
#include "presets/ChildProcess.h"
#include "processor/StandaloneSettingsFile.h"
#include "stateformat/PropertiesDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using namespace kavro::test;

namespace
{
// Read when used, never at start-up: the test main points HOME at a temporary folder first.
juce::File theSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Kavro.settings");
}

// A saved plug-in state's size: more than the file size limit below lets through.
const juce::String largeState = juce::String::repeatedString ("QUJD", 2048);
constexpr rlim_t fileSizeLimit = 4096;

// A whole settings file as an earlier run left it.
juce::MemoryBlock writeEarlierFile()
{
    juce::PropertySet values;
    values.setValue ("windowX", 10);
    EXPECT_TRUE (writePropertiesDocument (theSettingsFile(), values).written());
    juce::MemoryBlock bytes;
    EXPECT_TRUE (theSettingsFile().loadFileAsData (bytes));
    return bytes;
}

bool fileHolds (const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock now;
    return theSettingsFile().loadFileAsData (now) && now == bytes;
}

juce::String valueInFile (const juce::String& key)
{
    juce::PropertySet values;
    if (const auto document = readPropertiesDocument (theSettingsFile(), 1 << 20); document.xml != nullptr)
        values.restoreFromXml (*document.xml);
    return values.getValue (key);
}

// The folder holds the settings file alone: no temporary file is left behind.
bool folderHoldsTheFileAlone()
{
    const auto files = theSettingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    return files.size() == 1 && files[0] == theSettingsFile();
}
} // namespace

// A write that cannot be whole (a full disk) leaves the earlier file as it was and the values in
// memory; the next save, with room again, writes them.
TEST (StandaloneSettingsFile, AFailedWriteLeavesTheFileAndIsMadeGoodByTheNextSave)
{
    const auto earlier = writeEarlierFile();
    // In a child, whose file size limit ends with it: 0 when every step went as it should.
    EXPECT_EQ (runInChild ([&]
    {
        StandaloneSettingsFile settings (theSettingsFile());
        settings.getValues().setValue ("filterState", largeState);
        if (! limitFileSize (fileSizeLimit) || settings.save())
            return 1;
        if (! fileHolds (earlier) || ! folderHoldsTheFileAlone())
            return 2;
        if (settings.getValues().getValue ("filterState") != largeState)
            return 3;
        if (! liftFileSizeLimit() || ! settings.save())
            return 4;
        return valueInFile ("filterState") == largeState && valueInFile ("windowX") == "10" ? 0 : 5;
    }), 0);
}

// The last write, as the Standalone ends, may fail too: nothing writes after it, so the earlier
// file stays whole for the next start.
TEST (StandaloneSettingsFile, ALastWriteThatFailsLeavesTheFileAsItWas)
{
    const auto earlier = writeEarlierFile();
    EXPECT_EQ (runInChild ([]
    {
        StandaloneSettingsFile settings (theSettingsFile());
        settings.getValues().setValue ("filterState", largeState);
        return limitFileSize (fileSizeLimit) ? 0 : 1;
    }), 0);
    EXPECT_TRUE (fileHolds (earlier));
    EXPECT_TRUE (folderHoldsTheFileAlone());
}

// A change is written a moment later on its own, without waiting for the Standalone to end.
TEST (StandaloneSettingsFile, AChangeIsWrittenAfterTheDelay)
{
    writeEarlierFile();
    StandaloneSettingsFile settings (theSettingsFile(), 50);
    settings.getValues().setValue ("windowX", 20);
    for (int i = 0; i < 100 && valueInFile ("windowX") != "20"; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (valueInFile ("windowX"), "20");
    EXPECT_FALSE (settings.getValues().needsToBeSaved());
}

namespace
{
struct CapturedLog : juce::Logger
{
    juce::String text;
    void logMessage (const juce::String& message) override { text << message; }
};

juce::File settingsFolder()
{
    return theSettingsFile().getParentDirectory();
}

struct FailedSave
{
    const char* what;
    std::function<bool()> bringAbout; // in the child, after the change and before the save
    const char* reason;               // the system's, as the message gives it
    bool retryCanHelp;
};

const FailedSave failedSaves[] {
    { "a full disk", [] { return limitFileSize (fileSizeLimit); }, "File too large", true },
    { "a read-only folder",
      [] { return chmod (settingsFolder().getFullPathName().toRawUTF8(), 0555) == 0 && becomeUnprivileged(); },
      "Permission denied", false },
    { "a folder that cannot be made", [] { return settingsFolder().deleteRecursively() && settingsFolder().replaceWithText ("x"); },
      "Not a directory", false },
    // The folder may be written; the file may not be made readable by others.
    { "a drive that refuses the file's private mode",
      [] { return chmod (theSettingsFile().getFullPathName().toRawUTF8(), 0600) == 0 && (RefusedSystemCalls::chmod = true); },
      "Operation not permitted", false },
};
} // namespace

// A failed save names the file and the system's reason, and promises another try only where one
// can help: a full disk may have room by the next save, a missing or read-only folder stays so.
TEST (StandaloneSettingsFile, AFailedSaveSaysWhyAndPromisesARetryOnlyWhereOneCanHelp)
{
    for (const auto& c : failedSaves)
    {
        SCOPED_TRACE (c.what);
        writeEarlierFile();
        EXPECT_EQ (runInChild ([&]
        {
            CapturedLog log;
            juce::Logger::setCurrentLogger (&log);
            StandaloneSettingsFile settings (theSettingsFile());
            settings.getValues().setValue ("filterState", largeState);
            if (! c.bringAbout() || settings.save())
                return 1;
            const auto& text = log.text;
            std::fprintf (stderr, "%s\n", text.toRawUTF8());
            if (! text.contains (theSettingsFile().getFullPathName()) || ! text.contains (c.reason))
                return 2;
            if (text.contains ("the next save tries again") != c.retryCanHelp)
                return 3;
            return c.retryCanHelp || text.contains ("both the folder and the file may be written") ? 0 : 4;
        }), 0);
        chmod (settingsFolder().getFullPathName().toRawUTF8(), 0755);
        settingsFolder().deleteRecursively();
        settingsFolder().deleteFile();
    }
}
