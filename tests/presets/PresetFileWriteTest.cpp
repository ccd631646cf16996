/*
 * Covers how a preset key becomes a file path and how the current parameter state is written as a
 * user preset. resolvePresetFile gives an empty File for an unusable key and otherwise a .qor path
 * under the presets folder, whether or not that file exists. writeUserPresetFile saves the state
 * under a name and hands back the key, which resolves to the new file. Disk failures are provoked
 * through runInChild, so that a file size limit or dropped privileges don't stay with the test
 * process; the parent then checks the returned code and the files.
 */
#include "ChildProcess.h"
#include "PresetTestFixture.h"
#include "presets/PresetFile.h"

using kavro::test::PresetTest;

class PresetKeys : public PresetTest
{
protected:
    std::unique_ptr<PresetManager> store = makeStore();
};

TEST_F (PresetKeys, ResolveToFilesUnderThePresetsFolder)
{
    const auto factoryDefault = presetRoot().getChildFile ("Factory/Default.qor");
    // Spellings that must all reduce to one key. " Factory/Default .qor " loses its outer spaces,
    // then the ending, then the space that stood before the ending, which leaves
    // "Factory/Default".
    for (auto* key : { "Factory/Default", "  Factory/Default  ", "\\Factory\\Default", "//Factory//Default",
                       "Factory/Default.qor", "Factory/Default.QOR", " Factory/Default .qor " })
        EXPECT_EQ (store->resolvePresetFile (key), factoryDefault) << key;

    EXPECT_EQ (store->resolvePresetFile ("Factory/Not Here"), presetRoot().getChildFile ("Factory/Not Here.qor"));

    // Refused keys: those with nothing left after cleaning, those with a ".." step, and those with
    // a colon.
    for (auto* key : { "", "   ", ".qor", "Factory/../../x", "..", "C:/x", "User/a:b" })
        EXPECT_EQ (store->resolvePresetFile (key), juce::File()) << key;
}

TEST_F (PresetKeys, ABareNamePrefersTheUserPreset)
{
    // With no such user preset, a bare name means a file directly in the presets folder. The same
    // key moves to User once the file exists there, so the answer depends on the disk at the time
    // of the call.
    EXPECT_EQ (store->resolvePresetFile ("Mine"), presetRoot().getChildFile ("Mine.qor"));
    ASSERT_TRUE (presetRoot().getChildFile ("User/Mine.qor").create());
    EXPECT_EQ (store->resolvePresetFile ("Mine"), presetRoot().getChildFile ("User/Mine.qor"));
}

TEST_F (PresetKeys, LetterCaseOfAKeyDoesNotMatterForExistingFiles)
{
    EXPECT_EQ (store->resolvePresetFile ("factory/default"), presetRoot().getChildFile ("Factory/Default.qor"));
    EXPECT_EQ (store->resolvePresetFile ("FACTORY/DRUM BUS.QOR"), presetRoot().getChildFile ("Factory/Drum Bus.qor"));
    ASSERT_TRUE (presetRoot().getChildFile ("User/My Preset.qor").create());
    EXPECT_EQ (store->resolvePresetFile ("my preset"), presetRoot().getChildFile ("User/My Preset.qor"));
    // The folder part takes its case from the disk, while the file part has nothing to match and
    // keeps the case as typed.
    EXPECT_EQ (store->resolvePresetFile ("user/new one"), presetRoot().getChildFile ("User/new one.qor"));
}

// JUCE reads a leading '~' as a home folder; in a key it is part of a name, and every key names a
// file inside the presets folder, whatever lies in the home or the working folder.
TEST_F (PresetKeys, ATildeIsPartOfAName)
{
    // The working folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    const auto working = home.getChildFile ("working");
    ASSERT_TRUE (working.createDirectory());
    ASSERT_TRUE (working.setAsCurrentWorkingDirectory());
    // Decoys at the two places a wrong reading of "~x" would reach: a relative path in the working
    // folder, and the home folder.
    for (const auto& decoy : { juce::File (working.getFullPathName() + "/~x.qor"), home.getChildFile ("x.qor") })
        ASSERT_TRUE (decoy.create());

    // Joined as one absolute string, because getChildFile treats a path that starts with '~' as
    // absolute and would drop the presets folder.
    const auto inside = [this] (const char* path) { return juce::File (presetRoot().getFullPathName() + "/" + path); };
    const std::pair<const char*, const char*> cases[] {
        { "~x", "~x.qor" }, { "~", "~.qor" }, { "~/x", "~/x.qor" }, { "~root/x", "~root/x.qor" }, { "User/~x", "User/~x.qor" },
    };
    for (const auto& [key, path] : cases)
        EXPECT_EQ (store->resolvePresetFile (key), inside (path)) << key;

    ASSERT_TRUE (inside ("User/~x.qor").create());
    EXPECT_EQ (store->resolvePresetFile ("~x"), inside ("User/~x.qor"));
    EXPECT_EQ (store->resolvePresetFile ("~X"), inside ("User/~x.qor"));

    juce::String savedKey;
    EXPECT_EQ (writeUserPresetFile (*store, "~y", savedKey), PresetSaveError::saved);
    EXPECT_EQ (savedKey, "User/~y");
    EXPECT_TRUE (inside ("User/~y.qor").existsAsFile());
    EXPECT_TRUE (previousWorkingFolder.setAsCurrentWorkingDirectory());
}

class PresetWriting : public PresetTest
{
protected:
    std::unique_ptr<PresetManager> store = makeStore();

    juce::File userFile (const juce::String& name) const { return presetRoot().getChildFile ("User").getChildFile (name + ".qor"); }

    void setParameter (const char* id, float realValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
    }
};

TEST_F (PresetWriting, WritesTheParameterStateInTheFileForm)
{
    // The tree is built by hand in this order so that the saved file can be compared character by
    // character.
    const char* ids[] { "bypassOn", "clampCeilDb", "clampLinkMode", "clara", "fx", "grit", "inGainDb", "inputHpf",
                        "inputLpf", "mode", "outGainDb", "releaseMs", "safeLimiterMode", "trafo", "tube", "warm" };
    juce::ValueTree state ("KavroParams");
    // A property on the root that must not reach the file: the expected root tag below is bare.
    state.setProperty ("isStateA", true, nullptr);
    for (auto* id : ids)
    {
        auto* parameter = processor.apvts.getParameter (id);
        state.appendChild (juce::ValueTree ("PARAM", {}, {}).setProperty ("id", id, nullptr)
                               .setProperty ("value", (double) parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr), nullptr);
    }
    processor.apvts.replaceState (state);
    // Set after replaceState, which would otherwise overwrite both values with those in the tree.
    // They show that the save takes current parameter values.
    setParameter ("clampCeilDb", -3.5f);
    setParameter ("grit", 1.0f);

    juce::String key;
    ASSERT_EQ (writeUserPresetFile (*store, "My Preset", key), PresetSaveError::saved);
    EXPECT_EQ (key, "User/My Preset");
    // Pins CRLF line ends, the blank line after the declaration and a decimal point in whole
    // numbers. bypassOn is written too, although loading a preset ignores it.
    EXPECT_EQ (userFile ("My Preset").loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<KavroParams>\r\n"
               "  <PARAM id=\"bypassOn\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"clampCeilDb\" value=\"-3.5\"/>\r\n"
               "  <PARAM id=\"clampLinkMode\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"clara\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"fx\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"grit\" value=\"1.0\"/>\r\n"
               "  <PARAM id=\"inGainDb\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"inputHpf\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"inputLpf\" value=\"20001.0\"/>\r\n"
               "  <PARAM id=\"mode\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"outGainDb\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"releaseMs\" value=\"150.0\"/>\r\n"
               "  <PARAM id=\"safeLimiterMode\" value=\"1.0\"/>\r\n"
               "  <PARAM id=\"trafo\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"tube\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"warm\" value=\"0.0\"/>\r\n"
               "</KavroParams>\r\n");
}

TEST_F (PresetWriting, ReplacesAnExistingPresetAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE (userFile ("Mine").replaceWithText ("old"));
    juce::String key;
    EXPECT_EQ (writeUserPresetFile (*store, "Mine", key), PresetSaveError::saved);
    EXPECT_TRUE (userFile ("Mine").loadFileAsString().contains ("<KavroParams>"));
    // The count takes in files of every name, so a leftover temporary file would make it 2.
    EXPECT_EQ (presetRoot().getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST_F (PresetWriting, RefusesNamesOutsideTheUserFolder)
{
    for (auto* name : { "", "../Factory/Default", "a:b", "../../escape" })
    {
        // A marker value, to show that a refused save leaves the caller's key alone.
        juce::String key = "unchanged";
        EXPECT_EQ (writeUserPresetFile (*store, name, key), PresetSaveError::invalidTarget) << name;
        EXPECT_EQ (key, "unchanged");
    }
    EXPECT_EQ (contentOf (factoryFile ("Default.qor")), embedded ("Default.qor"));
}

TEST_F (PresetWriting, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE (userFile ("Mine").replaceWithText ("old preset"));

    const auto code = kavro::test::runInChild ([this]
    {
        // A preset in the form pinned above is far longer than 64 bytes, so the save runs out of
        // room partway. The value 100 reports that the limit itself could not be set.
        if (! kavro::test::limitFileSize (64))
            return 100;
        juce::String key;
        return (int) writeUserPresetFile (*store, "Mine", key);
    });

    EXPECT_EQ (code, (int) PresetSaveError::writeFailed);
    EXPECT_EQ (userFile ("Mine").loadFileAsString(), "old preset");
    EXPECT_TRUE (temporaryFilesIn (presetRoot().getChildFile ("User")).isEmpty());
}

TEST_F (PresetWriting, AReadOnlyUserFolderRefusesTheSave)
{
    ASSERT_TRUE (userFile ("Mine").replaceWithText ("old preset"));
    // Mode 0555 lets everyone read and enter the folder but nobody create, rename or delete files
    // in it.
    openToEveryone (presetRoot().getChildFile ("User"), 0555);

    const auto code = kavro::test::runInChild ([this]
    {
        // Root is not held back by permission bits, so the child has to give up its privileges
        // before the save can be refused.
        if (! kavro::test::becomeUnprivileged())
            return 100;
        juce::String key;
        const auto existing = (int) writeUserPresetFile (*store, "Mine", key);
        const auto fresh = (int) writeUserPresetFile (*store, "New", key);
        // Packs both results into one code as decimal digits: if both calls returned 2, the code
        // would be 22, which is 2 * 11. The expected value below is built the same way.
        return existing * 10 + fresh;
    });

    EXPECT_EQ (code, (int) PresetSaveError::noWriteAccess * 11);
    EXPECT_EQ (userFile ("Mine").loadFileAsString(), "old preset");
    EXPECT_FALSE (userFile ("New").exists());
}
