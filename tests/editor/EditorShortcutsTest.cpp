// The SHORTCUTS button of whole editors: the per-user file, the push to the other editors of a
// format and what the button shows.
#include "EditorScenes.h"
#include "common/TempHome.h"
#include "editor/ShortcutsPreferenceFile.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::editor;
using Wrapper = juce::AudioProcessor::WrapperType;

std::unique_ptr<OpenEditor> openEditorFor (Wrapper type)
{
    // The wrapper type is taken over by the AudioProcessor constructor, so it must be set before
    // the scene is built. It is put back to undefined right after, or a processor created later on
    // this thread could take it as well.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto scene = std::make_unique<OpenEditor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    scene->open();
    return scene;
}

juce::File preferenceFile()
{
    return getShortcutsPreferenceFile ("Kavro");
}

std::string fileText()
{
    // If the file does not exist the block stays empty, and the result is an empty string. The
    // bytes are returned unchanged, so comparisons include the newline.
    juce::MemoryBlock bytes;
    preferenceFile().loadFileAsData (bytes);
    return bytes.toString().toStdString();
}

// The toggle state, the background and the hover colour depend on the choice; the text, its colour
// and the three flags must be the same either way.
void expectShows (const KavroAudioProcessorEditor& e, bool on)
{
    const auto& b = e.shortcutsButton;
    EXPECT_EQ (b.getToggleState(), on);
    EXPECT_EQ (b.getButtonText(), "SHORTCUTS");
    EXPECT_TRUE (b.useCustomColours);
    EXPECT_TRUE (b.hoverToCustom);
    EXPECT_FALSE (b.hoverOutline);
    EXPECT_EQ (b.customText, juce::Colours::white);
    EXPECT_EQ (b.customBackground, on ? juce::Colour (0xffd368acu) : Palette::buttonFace);
    EXPECT_EQ (b.hoverColour, on ? juce::Colour (0xffdc91c2u) : juce::Colour (0xff4c4c4cu));
}

void clickShortcuts (OpenEditor& scene)
{
    // The editor's callback is called directly, with no mouse event or message loop in between, so
    // its results can be checked on the next line.
    scene.editor->buttonClicked (&scene.editor->shortcutsButton);
}

class EditorShortcutsTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so a preference file written by one test does not
    // decide how the next one's editors open.
    kavro::test::TempHome home;
};

TEST_F (EditorShortcutsTest, AnEditorOpensWithTheFilesChoice)
{
    ASSERT_TRUE (preferenceFile().getParentDirectory().createDirectory());
    // The length 2 covers the digit and the newline and leaves out the terminating zero. The file
    // has to be in place before the editor opens.
    ASSERT_TRUE (preferenceFile().replaceWithData ("0\n", 2));
    auto scene = openEditorFor (Wrapper::wrapperType_VST3);
    EXPECT_EQ (scene->processor.getShortcutFlags(), 2);
    expectShows (*scene->editor, false);
}

TEST_F (EditorShortcutsTest, WithoutAFileTheProjectDecides)
{
    auto scene = openEditorFor (Wrapper::wrapperType_VST3);
    EXPECT_EQ (scene->processor.getShortcutFlags(), 1);
    expectShows (*scene->editor, true);
}

TEST_F (EditorShortcutsTest, ClicksWriteTheFileAndSwitchTheEditorsOfTheFormat)
{
    auto clicked = openEditorFor (Wrapper::wrapperType_VST3);
    auto sameFormat = openEditorFor (Wrapper::wrapperType_VST3);
    auto lv2 = openEditorFor (Wrapper::wrapperType_LV2);
    const auto folder = preferenceFile().getParentDirectory();
    // Counted after the three editors have opened and before the first click, so the difference at
    // the end comes from the clicks alone.
    const auto filesBefore = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);

    clickShortcuts (*clicked);
    EXPECT_EQ (fileText(), "0\n");
    EXPECT_EQ (clicked->processor.getShortcutFlags(), 2);
    expectShows (*clicked->editor, false);
    EXPECT_EQ (sameFormat->processor.getShortcutFlags(), 2);
    expectShows (*sameFormat->editor, false);
    EXPECT_EQ (lv2->processor.getShortcutFlags(), 1) << "another format is not touched";
    expectShows (*lv2->editor, true);

    // This editor began switched on and was switched off by the push from the other one. That its
    // click writes 1 shows that it toggles from the pushed state, not from the one it opened with.
    clickShortcuts (*sameFormat);
    EXPECT_EQ (fileText(), "1\n");
    expectShows (*clicked->editor, true);
    expectShows (*sameFormat->editor, true);

    // Hidden files too: a temporary file would start with a dot.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), filesBefore + 1)
        << "the file and no temporary file";
}

TEST_F (EditorShortcutsTest, TheStandaloneWritesButPushesToNone)
{
    auto standalone = openEditorFor (Wrapper::wrapperType_Standalone);
    // A second standalone is open beside the VST3 editor, so the test shows that not even an
    // editor of the same type is reached.
    auto other = openEditorFor (Wrapper::wrapperType_Standalone);
    auto vst3 = openEditorFor (Wrapper::wrapperType_VST3);

    clickShortcuts (*standalone);
    EXPECT_EQ (fileText(), "0\n");
    expectShows (*standalone->editor, false);
    expectShows (*other->editor, true);
    expectShows (*vst3->editor, true);
    EXPECT_FALSE (standalone->editor->shortcutSubscription.isRegistered());
}

TEST_F (EditorShortcutsTest, AnUnwritableFolderStillSwitchesEveryEditor)
{
    auto clicked = openEditorFor (Wrapper::wrapperType_VST3);
    auto other = openEditorFor (Wrapper::wrapperType_VST3);
    // A regular file where ~/.config/Qorvane belongs: nothing can be created there, also as root.
    const auto folder = preferenceFile().getParentDirectory();
    // The editors are already open and show the shortcuts on. Deleting also succeeds if there is
    // no folder yet, which leaves the path free for the regular file.
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    clickShortcuts (*clicked);
    expectShows (*clicked->editor, false);
    expectShows (*other->editor, false);
    EXPECT_TRUE (folder.existsAsFile());
}

TEST_F (EditorShortcutsTest, ARestoreThatSwitchesShowsOnTheButton)
{
    auto source = openEditorFor (Wrapper::wrapperType_VST3);
    // The flags are set on the processor without a click, so no file is written, and the next
    // editor still opens switched on.
    source->processor.setShortcutFlags (0);
    juce::MemoryBlock projectWithShortcutsOff;
    source->processor.getStateInformation (projectWithShortcutsOff);

    auto scene = openEditorFor (Wrapper::wrapperType_VST3);
    expectShows (*scene->editor, true);
    scene->processor.setStateInformation (projectWithShortcutsOff.getData(), (int) projectWithShortcutsOff.getSize());
    // Runs the message loop for 100 ms, so that an update posted by the restore has reached the
    // editor before the button is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (scene->processor.getShortcutFlags(), 0);
    expectShows (*scene->editor, false);
}

TEST_F (EditorShortcutsTest, ClosingTheEditorLeavesTheRegistry)
{
    auto first = openEditorFor (Wrapper::wrapperType_VST3);
    auto second = openEditorFor (Wrapper::wrapperType_VST3);
    auto& registry = qorUiShortcuts::Registry::getInstance();
    // The registry is shared by the whole process, so the test compares sizes and does not expect
    // a fixed count.
    const auto withBoth = registry.size();
    EXPECT_TRUE (first->editor->shortcutSubscription.isRegistered());

    // Only the editor goes; its processor stays alive, so its flags can still be read after the
    // click in the second editor. They stay at 1, though that click switches the shortcuts off.
    first->editor.reset();
    EXPECT_EQ (registry.size(), withBoth - 1);
    clickShortcuts (*second);
    EXPECT_EQ (first->processor.getShortcutFlags(), 1) << "a closed editor is not reached";
}
} // namespace
