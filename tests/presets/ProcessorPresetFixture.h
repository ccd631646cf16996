#pragma once

#include "PresetTestFixture.h"
#include "presets/PresetPaths.h"
#include "processor/StateTestSupport.h"

namespace kavro::test
{
// The processor's own preset store (in the test's HOME), with the "User" folder emptied before
// and after each test and anything a test placed beside "Factory" and "User" removed again.
class ProcessorPresetTest : public PresetTest
{
protected:
    PresetManager& store() { return processor.getPresetManager(); }
    juce::File userDir() { return store().userDir; }
    juce::File userFile (const juce::String& name) { return childFileExactly (userDir(), name + ".qor"); }

    void SetUp() override
    {
        PresetTest::SetUp();
        clearStore();
        endSuppression (processor);
    }

    void TearDown() override
    {
        clearStore();
        PresetTest::TearDown();
    }

    static juce::String textOf (const juce::File& f) { return f.loadFileAsString(); }

    // A copy of a factory preset at this path below the presets folder.
    juce::File placePreset (const juce::String& relativePath)
    {
        const auto file = childFileExactly (store().presetRoot, relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (textOf (store().factoryDir.getChildFile ("Drum Bus.qor"))));
        return file;
    }

    // Gives the parameter state a child that every preset reader refuses: a save writes it, but
    // the written preset does not load back.
    void makeStateUnreadableWhenSaved()
    {
        juce::ValueTree stray ("PARAM");
        stray.setProperty ("id", "noSuchParameter", nullptr);
        stray.setProperty ("value", 1.0, nullptr);
        processor.apvts.state.appendChild (stray, nullptr);
    }

    // A failed save leaves this alone: the "User" folder anew with one old preset "Mine", and
    // whatever a test then puts in the folder's or the preset's place.
    void startWithOldPreset()
    {
        userDir().deleteRecursively();
        userDir().deleteFile();
        ASSERT_TRUE (userDir().createDirectory());
        ASSERT_TRUE (userFile ("Mine").replaceWithText ("old preset"));
    }

    juce::String oldPresetText() { return userDir().existsAsFile() ? textOf (userDir()) : textOf (userFile ("Mine")); }

    void putFileInUserFoldersPlace()
    {
        userDir().deleteRecursively();
        userDir().replaceWithText ("not a folder");
    }

    void putFolderInOldPresetsPlace()
    {
        userFile ("Mine").deleteFile();
        userFile ("Mine").createDirectory();
        userFile ("Mine").getChildFile ("inside").replaceWithText ("kept");
    }

private:
    void clearStore()
    {
        makeWritable (store().presetRoot);
        for (const auto& f : store().presetRoot.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            if (f != store().factoryDir && f.getFileName() != PresetManager::manifestFileName)
                f.isDirectory() ? f.deleteRecursively() : f.deleteFile();
        userDir().createDirectory();
    }
};
} // namespace kavro::test
