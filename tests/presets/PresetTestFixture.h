/*
 * Gives preset tests a live processor, an application-data folder of their own, and helpers that
 * read, compare and change the access of files on disk. The processor has its own store; makeStore
 * opens another on the same parameter state, but below the test's folder. That folder is only
 * named when the members are built: SetUp creates it, and TearDown makes it writable again before
 * deleting it.
 */
#pragma once

#include "presets/PresetManager.h"
#include "processor/KavroAudioProcessor.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kavro::test
{
inline constexpr const char* shippedFileNames[] {
    "808 Texture.qor", "All Lights On.qor", "Colourful Master Bus.qor", "Default.qor", "Drum Bus.qor",
    "Guitar Push.qor", "Instrument Bus Is Safe.qor", "Kick Drum Helper.qor", "Loop Goodness.qor",
    "Lots Of Excitement.qor", "Mix Bus Rounder.qor", "PreMaster Warmth.qor", "Smash N Grab.qor",
    "Vintage Bass.qor", "Warm Hug.qor",
};

// The manifest an up-to-date store writes.
inline juce::String currentManifest()
{
    // One line per file in the array's order, each ending in a newline, the last included:
    // "Factory/808 Texture.qor" comes first.
    juce::String text;
    for (auto* name : shippedFileNames)
        text << "Factory/" << name << "\n";
    return text;
}

// A processor and an application-data folder of the test's own.
class PresetTest : public ::testing::Test
{
protected:
    KavroAudioProcessor processor;
    const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // This picks a free name and creates nothing; if "appdata" is taken, it becomes "appdata2". It
    // uses home, which must stay declared before it.
    const juce::File appData = home.getNonexistentChildFile ("appdata", {}, false);

    void SetUp() override { ASSERT_TRUE (appData.createDirectory()); }
    void TearDown() override
    {
        makeWritable (appData);
        appData.deleteRecursively();
    }

    std::unique_ptr<PresetManager> makeStore() { return std::make_unique<PresetManager> (processor.apvts, "Kavro", appData); }

    juce::File presetRoot() const { return appData.getChildFile ("Qorvane/Kavro/Presets"); }
    juce::File factoryFile (const juce::String& name) const { return presetRoot().getChildFile ("Factory").getChildFile (name); }
    juce::File manifest() const { return presetRoot().getChildFile (PresetManager::manifestFileName); }

    static juce::MemoryBlock embedded (const char* fileName)
    {
        int size = 0;
        const auto* data = EmbeddedResources::findResourceByFileName (fileName, size);
        return { data, (size_t) size };
    }

    static juce::MemoryBlock contentOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    static ino_t inodeOf (const juce::File& f)
    {
        // 0 stands for a file that could not be examined. Replacing a file by renaming another
        // over it changes the inode; rewriting it in place does not.
        struct stat info {};
        return stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
    }

    static juce::Array<juce::File> temporaryFilesIn (const juce::File& folder)
    {
        return folder.findChildFiles (juce::File::findFiles, false, "*.tmp");
    }

    // Lets the unprivileged user reach a folder inside the test's home and gives it the mode.
    void openToEveryone (const juce::File& folder, mode_t mode) const
    {
        // Climbs from the parent up to and including home, since another user needs search access
        // to every folder on the way. It stops at the first folder outside home.
        for (auto f = folder.getParentDirectory(); f == home || f.isAChildOf (home); f = f.getParentDirectory())
            chmod (f.getFullPathName().toRawUTF8(), 0755);
        chmod (folder.getFullPathName().toRawUTF8(), mode);
    }

    static void makeWritable (const juce::File& folder)
    {
        chmod (folder.getFullPathName().toRawUTF8(), 0755);
        // Only folders matter, because deleting a file needs write access to its folder, not to
        // the file. Links are not followed, which keeps the search inside this folder.
        for (const auto& f : folder.findChildFiles (juce::File::findDirectories, true, "*", juce::File::FollowSymlinks::no))
            chmod (f.getFullPathName().toRawUTF8(), 0755);
    }
};
} // namespace kavro::test
