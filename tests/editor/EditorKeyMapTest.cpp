/*
 * Checks which key presses the editor takes for itself and which it leaves to the host. A table of
 * keys goes through mapEditorKey with shortcuts on and off, and outcome() turns each result into
 * one number to compare. Further tests cover the arrow key codes, keyboard focus inside a text
 * field and the fixed offsets of the command ids.
 */
#include "editor/EditorCommands.h"
#include "editor/EditorKeyMap.h"

#include <gtest/gtest.h>

namespace
{
using namespace EditorCommands;
using juce::KeyPress;
using juce::ModifierKeys;

// Shares one int with the command ids, as extras does, so neither may equal an id used in the
// table.
constexpr int pass = -1;   // passes to the host
constexpr int extras = 0;  // shows or hides the extra options

// Key presses as JUCE reports them on Linux: Alt+letter carries the plain letter, Control+letter a
// control character.
KeyPress typed (juce::juce_wchar c, int modifiers = 0) { return KeyPress ((int) c, ModifierKeys (modifiers), c); }
// For keys that aren't letters. The character stays 0 for arrows, while Return and space pass
// theirs.
KeyPress keyCode (int code, int modifiers = 0, juce::juce_wchar c = 0) { return KeyPress (code, ModifierKeys (modifiers), c); }

// One key press with its expected outcome in both shortcut settings.
struct KeyCase
{
    const char* name;
    KeyPress key;
    int withShortcutsOn;
    int withShortcutsOff;
};

// Reduces an action to one number so that the table can hold plain ints.
int outcome (const EditorKeyAction& action)
{
    switch (action.kind)
    {
        case EditorKeyAction::passToHost: return pass;
        case EditorKeyAction::toggleExtraOptions: return extras;
        case EditorKeyAction::runCommand: return action.commandId;
    }
    // Reached only if kind holds a value outside the cases. The switch has no default, which lets
    // the compiler warn when a kind is added.
    return pass;
}

// Letters count in both cases, but Alt or Control sends them to the host. Control+C appears twice,
// as 0x03 and as the plain letter, since either form must pass. Left and Right need Shift. G is
// the one key that still works with shortcuts off.
std::vector<KeyCase> keyCases()
{
    const auto shift = ModifierKeys::shiftModifier, alt = ModifierKeys::altModifier, ctrl = ModifierKeys::ctrlModifier;
    return {
        { "a", typed ('a'), commandSwitchStateSlot, pass },
        { "A", typed ('A'), commandSwitchStateSlot, pass },
        { "ShiftA", typed ('A', shift), commandSwitchStateSlot, pass },
        { "b", typed ('b'), commandToggleBypass, pass },
        { "c", typed ('c'), commandCopyStateToOther, pass },
        { "AltB", typed ('b', alt), pass, pass },
        { "CtrlC", KeyPress ('c', ModifierKeys (ctrl), 0x03), pass, pass },
        { "CtrlCWithTheLetter", typed ('c', ctrl), pass, pass },
        { "CtrlShiftA", typed ('A', ctrl | shift), pass, pass },
        { "g", typed ('g'), extras, extras },
        { "ShiftG", typed ('G', shift), extras, extras },
        { "AltG", typed ('g', alt), pass, pass },
        { "I", typed ('I'), commandToggleAdvancedPanel, pass },
        { "i", typed ('i'), commandToggleAdvancedPanel, pass },
        { "P", typed ('P'), commandTogglePresetMenu, pass },
        { "M", typed ('M'), commandToggleGrit, pass },
        { "x", typed ('x'), pass, pass },
        { "digit", typed ('1'), pass, pass },
        { "nonAsciiLetter", typed (0xe1), pass, pass },
        { "Return", keyCode (KeyPress::returnKey, 0, '\r'), pass, pass },
        { "ShiftReturn", keyCode (KeyPress::returnKey, shift, '\r'), pass, pass },
        { "space", keyCode (KeyPress::spaceKey, 0, ' '), pass, pass },
        { "ShiftLeft", keyCode (KeyPress::leftKey, shift), commandPreviousPreset, pass },
        { "ShiftRight", keyCode (KeyPress::rightKey, shift), commandNextPreset, pass },
        { "Right", keyCode (KeyPress::rightKey), pass, pass },
        { "Left", keyCode (KeyPress::leftKey), pass, pass },
        { "ShiftUp", keyCode (KeyPress::upKey, shift), pass, pass },
    };
}

class EditorKeyTable : public ::testing::TestWithParam<KeyCase> {};

// isConsumed must agree with the outcome: a key with an action that isn't marked as consumed would
// reach the host as well.
TEST_P (EditorKeyTable, ConsumesOnlyTheEditorsKeys)
{
    const auto& c = GetParam();
    // The null stands for no focused component, so the text field rule stays out of this test.
    const auto on = mapEditorKey (c.key, true, nullptr);
    const auto off = mapEditorKey (c.key, false, nullptr);
    EXPECT_EQ (outcome (on), c.withShortcutsOn) << "shortcuts on";
    EXPECT_EQ (on.isConsumed(), c.withShortcutsOn != pass);
    EXPECT_EQ (outcome (off), c.withShortcutsOff) << "shortcuts off";
    EXPECT_EQ (off.isConsumed(), c.withShortcutsOff != pass);
}

INSTANTIATE_TEST_SUITE_P (Keys, EditorKeyTable, ::testing::ValuesIn (keyCases()),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// The two constants hold for JUCE on Linux, so this test is tied to that platform. 0xF703 with
// Shift must pass to the host, although Shift with JUCE's own right arrow is a command.
TEST (EditorKeyMap, LinuxArrowsAreJuceConstantsNotMacCodes)
{
    EXPECT_EQ (KeyPress::leftKey, 0x10000051);
    EXPECT_EQ (KeyPress::rightKey, 0x10000053);
    EXPECT_FALSE (mapEditorKey (keyCode (0xF703, ModifierKeys::shiftModifier), true, nullptr).isConsumed());
}

// Builds editor, dialog, text field and a child of the field. Focus on that child must count as
// typing too, so looking at the focused component alone isn't enough.
TEST (EditorKeyMap, NothingIsAShortcutWhileTypingIntoText)
{
    juce::Component editor, dialog;
    juce::TextEditor nameField;
    juce::Component insideTheField;
    editor.addChildComponent (dialog);
    dialog.addChildComponent (nameField);
    nameField.addChildComponent (insideTheField);

    // Runs the whole table, so it includes G, which otherwise works even with shortcuts off.
    for (const auto& c : keyCases())
    {
        EXPECT_FALSE (mapEditorKey (c.key, true, &nameField).isConsumed()) << c.name;
        EXPECT_FALSE (mapEditorKey (c.key, true, &insideTheField).isConsumed()) << c.name;
    }
    EXPECT_TRUE (isInsideTextEditor (&insideTheField));
    EXPECT_FALSE (isInsideTextEditor (&dialog));
    EXPECT_FALSE (isInsideTextEditor (nullptr));
    EXPECT_TRUE (mapEditorKey (typed ('a'), true, &dialog).isConsumed()) << "a dialog's buttons are not text";
}

// Pins the numbers, so that reordering or inserting a command can't shift the others unnoticed.
TEST (EditorKeyMap, CommandIdsKeepTheirOffsets)
{
    // 13 is the highest offset in use, so the whole range fits in 16 bits.
    EXPECT_LE (commandBase + 13, 0xffff);
    const int offsets[] = { commandToggleAdvancedPanel - commandBase, commandSwitchStateSlot - commandBase,
                            commandToggleBypass - commandBase, commandCopyStateToOther - commandBase,
                            commandTogglePresetMenu - commandBase, commandNextPreset - commandBase,
                            commandPreviousPreset - commandBase, commandToggleGrit - commandBase };
    // The order must match the array above. The jump from 4 to 10 is part of what is pinned.
    EXPECT_EQ (std::vector<int> (std::begin (offsets), std::end (offsets)), (std::vector<int> { 1, 2, 3, 4, 10, 11, 12, 13 }));
}
} // namespace
