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
