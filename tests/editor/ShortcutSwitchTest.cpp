/*
 * Tests the shortcut switch from end to end: the flags in a processor's cell, the preference file
 * and the push to other open editors. Joining reads the file and lets a valid one decide the cell;
 * switching sets the cell, writes the file and pushes to editors of the same format. Bit 0 of the
 * cell says whether shortcuts are on. The file or a click also sets bit 1, which marks the cell as
 * decided, so off becomes 2 and on becomes 3. A project restored later does not change a decided
 * cell.
 */
#include "common/TempHome.h"
#include "editor/ShortcutSwitch.h"
#include "editor/ShortcutsPreferenceFile.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/UserSettingsFile.h"

#include <gtest/gtest.h>

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

std::unique_ptr<KavroAudioProcessor> makeProcessorFor (Wrapper type)
{
    // JUCE passes the wrapper type to a new processor through this static setting, so it has to be
    // set before the constructor runs.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto p = std::make_unique<KavroAudioProcessor>();
    // Put back so that a processor created elsewhere does not take over this type.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

// One open editor as far as the switch goes: its processor, its subscription and how often
// another editor's switch reached it.
struct OpenEditor
{
    explicit OpenEditor (Wrapper type) : processor (makeProcessorFor (type))
    {
        joinShortcutSwitch (subscription, *processor, [this] { ++callbacks; });
    }

    // Declared before the subscription, which points at the processor's cell and so has to be
    // destroyed first.
    std::unique_ptr<KavroAudioProcessor> processor;
    qorUiShortcuts::Subscription subscription;
    int callbacks = 0;
};

juce::File preferenceFile()
{
    return getShortcutsPreferenceFile ("Kavro");
}

// Works on the file's bytes, so the line feed at the end is part of what the tests compare. A file
// that cannot be read gives an empty string.
std::string fileText (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return bytes.toString().toStdString();
}

// Hidden files too: a temporary file would start with a dot.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

// Where ~/.config/Qorvane belongs lies a regular file, so nothing can be created under it (also as
// root, which file permissions would not stop).
void blockSettingsFolder()
{
    // ASSERT needs a function that returns void, and a failure leaves only this helper, not the
    // test that called it.
    const auto folder = preferenceFile().getParentDirectory();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
}

class ShortcutSwitchTest : public ::testing::Test
{
protected:
    // A new home for each test, so a preference file written by one is not read by the next.
    kavro::test::TempHome home;
};

TEST_F (ShortcutSwitchTest, FileLivesBesideTheScaleSetting)
{
    EXPECT_EQ (preferenceFile().getFullPathName().toStdString(),
               (home.folder() / ".config/Qorvane/Rescale-Kavro-Shortcuts.pref").string());
    // The expected folder comes from the settings class itself, so the test fails if one of the
    // two files moves without the other.
    const auto scale = Qorvane::UserSettingsFile::locate (Qorvane::UserSettingsFile::options ("Rescale-Kavro", "settings"));
    EXPECT_EQ (preferenceFile().getParentDirectory(), scale.getParentDirectory());
}

//==============================================================================
// Reading the file when an editor opens

struct FileCase
{
    // Describes what lies at the preference file's path and what the cell holds before and after
    // an editor opens. With asFolder set, a directory takes the file's place and content is not
    // used.
    const char* name;
    std::optional<std::string> content; // nothing: no file
    bool asFolder;
    int cellFromProject; // the cell as the project left it
    int cellAfterOpen;
};

class ShortcutFileTable : public ShortcutSwitchTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P (ShortcutFileTable, DecidesTheCellOnlyWhenItHoldsExactlyTwoBytes)
{
    const auto& c = GetParam();
    const auto file = preferenceFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    if (c.asFolder)
    {
        ASSERT_TRUE (file.createDirectory());
    }
    else if (c.content)
    {
        ASSERT_TRUE (file.replaceWithData (c.content->data(), c.content->size()));
    }

    auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_VST3);
    // Set before joining, as a loaded project would leave it, because joining is the step that
    // reads the file.
    processor->setShortcutFlags (c.cellFromProject);
    qorUiShortcuts::Subscription subscription;
    joinShortcutSwitch (subscription, *processor, [] {});
    EXPECT_EQ (processor->getShortcutFlags(), c.cellAfterOpen);
    // Only bit 0 counts here: 3 & 1 is 1, so shortcuts are on, while 2 & 1 is 0, so they are off.
    EXPECT_EQ (areShortcutsEnabled (*processor), (c.cellAfterOpen & 1) != 0);
}

// The first three cases hold a valid file: 1 becomes 2, 0 becomes 3, and a cell already decided as
// 3 still gives way and becomes 2. The others expect the cell to stay as it was, whether 0 or 1.
// The case otherDigit shows that the length alone is not enough, since "2\n" has two bytes as
// well.
INSTANTIATE_TEST_SUITE_P (Contents, ShortcutFileTable,
    ::testing::Values (FileCase { "off", "0\n", false, 1, 2 },
                       FileCase { "on", "1\n", false, 0, 3 },
                       FileCase { "offOverADecidedOn", "0\n", false, 3, 2 },
                       FileCase { "noLineFeed", "1", false, 0, 0 },
                       FileCase { "carriageReturn", "1\r\n", false, 0, 0 },
                       FileCase { "threeBytes", "01\n", false, 1, 1 },
                       FileCase { "otherDigit", "2\n", false, 1, 1 },
                       FileCase { "empty", "", false, 0, 0 },
                       FileCase { "missing", std::nullopt, false, 1, 1 },
                       FileCase { "folder", std::nullopt, true, 0, 0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (ShortcutSwitchTest, TheFileOutranksTheProjectInEitherOrder)
{
    ASSERT_TRUE (preferenceFile().getParentDirectory().createDirectory());
    // The length of 2 leaves out the zero byte that ends the literal; with it the file would have
    // three bytes and be ignored.
    ASSERT_TRUE (preferenceFile().replaceWithData ("0\n", 2));

    // No editor joins this processor, so the file does not reach its cell and the saved state has
    // shortcuts on.
    auto source = makeProcessorFor (juce::AudioProcessor::wrapperType_VST3);
    juce::MemoryBlock projectWithShortcutsOn;
    source->getStateInformation (projectWithShortcutsOn);
    ASSERT_EQ (source->getShortcutFlags() & 1, 1);

    for (const bool restoreFirst : { true, false })
    {
        auto p = makeProcessorFor (juce::AudioProcessor::wrapperType_VST3);
        qorUiShortcuts::Subscription subscription;
        if (restoreFirst)
            p->setStateInformation (projectWithShortcutsOn.getData(), (int) projectWithShortcutsOn.getSize());
        joinShortcutSwitch (subscription, *p, [] {});
        // Runs in both rounds, so the first one restores before and after joining and the second
        // only after. The cell stays 2 because the file has decided it, although the project says
        // on.
        p->setStateInformation (projectWithShortcutsOn.getData(), (int) projectWithShortcutsOn.getSize());
        EXPECT_EQ (p->getShortcutFlags(), 2) << (restoreFirst ? "restored before the editor opened" : "restored while open");
    }
}

//==============================================================================
// Switching

TEST_F (ShortcutSwitchTest, ClicksWriteExactlyTwoBytesAndLeaveNoTemporaryFile)
{
    OpenEditor editor (juce::AudioProcessor::wrapperType_VST3);
    const auto folder = preferenceFile().getParentDirectory();
    // Listed once the editor is open, so whatever opening creates counts as already there and the
    // clicks may add the preference file alone.
    const auto before = namesIn (folder);

    setShortcutsEnabled (*editor.processor, false);
    EXPECT_EQ (editor.processor->getShortcutFlags(), 2);
    EXPECT_EQ (fileText (preferenceFile()), "0\n");

    setShortcutsEnabled (*editor.processor, true);
    EXPECT_EQ (editor.processor->getShortcutFlags(), 3);
    EXPECT_EQ (fileText (preferenceFile()), "1\n");

    auto expected = before;
    expected.add (preferenceFile().getFileName());
    // Comparing string arrays depends on the order, so the added name has to be sorted in the way
    // namesIn sorts.
    expected.sort (false);
    EXPECT_EQ (namesIn (folder), expected);
    EXPECT_EQ (editor.callbacks, 0) << "an editor's own switch is refreshed by its caller";
}

TEST_F (ShortcutSwitchTest, CreatesTheMissingFolder)
{
    OpenEditor editor (juce::AudioProcessor::wrapperType_VST3);
    // Deleted after the editor has joined, so it is the switch itself that has to create the
    // folder again.
    ASSERT_TRUE (preferenceFile().getParentDirectory().deleteRecursively());

    setShortcutsEnabled (*editor.processor, false);
    EXPECT_EQ (fileText (preferenceFile()), "0\n");
}

TEST_F (ShortcutSwitchTest, AnUnwritableFolderStillSwitchesEveryEditor)
{
    OpenEditor clicked (juce::AudioProcessor::wrapperType_VST3);
    OpenEditor other (juce::AudioProcessor::wrapperType_VST3);
    // Blocked only now, when both editors have joined, so the failure falls on the write. The cell
    // and the push must not depend on its success.
    blockSettingsFolder();

    setShortcutsEnabled (*clicked.processor, false);
    EXPECT_EQ (clicked.processor->getShortcutFlags(), 2);
    EXPECT_EQ (other.processor->getShortcutFlags(), 2);
    EXPECT_EQ (other.callbacks, 1);
    // The regular file must survive: the switch may not remove it to make room for its folder.
    EXPECT_TRUE (preferenceFile().getParentDirectory().existsAsFile());
}

// Names the formats of the editor that is clicked and of another open one, and whether the switch
// should carry over.
struct PushCase
{
    const char* name;
    Wrapper clicked;
    Wrapper other;
    bool otherFollows;
};

class ShortcutPushTable : public ShortcutSwitchTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P (ShortcutPushTable, ReachesOnlyEditorsOfTheSameFormatAndNeverFromTheStandalone)
{
    const auto& c = GetParam();
    OpenEditor clicked (c.clicked);
    OpenEditor other (c.other);
    // Read rather than assumed, so a case without following compares with what the other editor
    // really had after opening.
    const auto otherBefore = other.processor->getShortcutFlags();

    setShortcutsEnabled (*clicked.processor, false);

    EXPECT_EQ (clicked.processor->getShortcutFlags(), 2);
    EXPECT_EQ (fileText (preferenceFile()), "0\n") << "the file is written under every wrapper";
    // A follower gets the same decided value as the clicked editor, 2, along with one callback;
    // otherwise neither its cell nor its count may move.
    EXPECT_EQ (other.processor->getShortcutFlags(), c.otherFollows ? 2 : otherBefore);
    EXPECT_EQ (other.callbacks, c.otherFollows ? 1 : 0);
}

// The pair standaloneToStandalone shows that equal formats are not enough, as a standalone neither
// sends nor receives. The mixed pairs cover both directions between standalone and plugin.
INSTANTIATE_TEST_SUITE_P (Formats, ShortcutPushTable,
    ::testing::Values (PushCase { "vst3ToVst3", Wrapper::wrapperType_VST3, Wrapper::wrapperType_VST3, true },
                       PushCase { "lv2ToLv2", Wrapper::wrapperType_LV2, Wrapper::wrapperType_LV2, true },
                       PushCase { "vst3ToLv2", Wrapper::wrapperType_VST3, Wrapper::wrapperType_LV2, false },
                       PushCase { "standaloneToStandalone", Wrapper::wrapperType_Standalone, Wrapper::wrapperType_Standalone, false },
                       PushCase { "standaloneToVst3", Wrapper::wrapperType_Standalone, Wrapper::wrapperType_VST3, false },
                       PushCase { "vst3ToStandalone", Wrapper::wrapperType_VST3, Wrapper::wrapperType_Standalone, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (ShortcutSwitchTest, StandaloneEditorsStayOutOfTheRegistry)
{
    OpenEditor standalone (juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_FALSE (standalone.subscription.isRegistered());
    EXPECT_EQ (standalone.subscription.flagCell, nullptr);

    OpenEditor vst3 (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_TRUE (vst3.subscription.isRegistered());
    // The subscription refers to the processor's own cell and not to a copy, so a push changes
    // what getShortcutFlags returns without further steps.
    EXPECT_EQ (vst3.subscription.flagCell, &vst3.processor->getShortcutCell());
    EXPECT_EQ (vst3.subscription.productName, "Kavro");
}
} // namespace
