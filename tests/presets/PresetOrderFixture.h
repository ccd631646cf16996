#pragma once

#include "PresetTestFixture.h"
#include "presets/PresetListCache.h"

#include <filesystem>

namespace kavro::test
{
// The presets folder of a user who has been busy: the fifteen factory presets; user presets that
// differ in letter case and in number; a folder beside "Factory" and "User", and one named "user";
// two presets directly in the presets folder, one of them named like a factory preset; a hidden
// user preset; and two links that lead back up the tree.
class PresetOrderTest : public PresetTest
{
protected:
    std::unique_ptr<PresetManager> store = makeStore();
    PresetListCache cache;

    void SetUp() override
    {
        PresetTest::SetUp();
        for (auto* key : { "User/b", "User/A", "User/a10", "User/a9", "User/Bass", "User/bass", "Extra/z", "user/q",
                           "Default", "Loose", "User/.x" })
            addPreset (key);

        namespace fs = std::filesystem;
        const fs::path root (presetRoot().getFullPathName().toStdString());
        fs::create_directory_symlink ("..", root / "User" / "loop");
        fs::create_directory_symlink (root, root / "Extra" / "back");
        cache.rebuild (store.get());
    }

    void addPreset (const juce::String& key) const
    {
        const auto file = presetRoot().getChildFile (key + ".qor");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (factoryFile ("Drum Bus.qor").copyFileTo (file)) << key;
    }

    // The fifteen factory keys, Default first and the others in natural order.
    static std::vector<juce::String> factoryKeys()
    {
        std::vector<juce::String> keys { "Factory/Default" };
        for (juce::String name : shippedFileNames)
            if (name != "Default.qor")
                keys.push_back ("Factory/" + name.dropLastCharacters (4));
        return keys;
    }

    static std::vector<juce::String> concat (std::vector<juce::String> a, const std::vector<juce::String>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }
};
} // namespace kavro::test
