/*
 * Translates a key press into an action value without carrying anything out. The tests run from
 * the strongest veto down: text entry, then return and space, then held modifiers, and after those
 * G, the shortcuts setting, letters and arrows. A default-constructed action means the key goes to
 * the host.
 */
#include "editor/EditorKeyMap.h"

#include "editor/EditorCommands.h"

namespace
{
EditorKeyAction command (int id)
{
    return { EditorKeyAction::runCommand, id };
}

EditorKeyAction letterCommand (juce::juce_wchar letter)
{
    using namespace EditorCommands;
    switch (letter)
    {
        case 'I': return command (commandToggleAdvancedPanel);
        case 'A': return command (commandSwitchStateSlot);
        case 'B': return command (commandToggleBypass);
        case 'C': return command (commandCopyStateToOther);
        case 'P': return command (commandTogglePresetMenu);
        case 'M': return command (commandToggleGrit);
        default:  return {};
    }
}

EditorKeyAction arrowCommand (const juce::KeyPress& key)
{
    // Plain arrows stay with the host.
    if (! key.getModifiers().isShiftDown())
        return {};
    if (key.getKeyCode() == juce::KeyPress::rightKey)
        return command (EditorCommands::commandNextPreset);
    if (key.getKeyCode() == juce::KeyPress::leftKey)
        return command (EditorCommands::commandPreviousPreset);
    return {};
}
} // namespace

bool isInsideTextEditor (const juce::Component* component)
{
    // The walk starts at the component itself, and null gives false at once.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<const juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

EditorKeyAction mapEditorKey (const juce::KeyPress& key, bool shortcutsEnabled, const juce::Component* focused)
{
    if (isInsideTextEditor (focused))
        return {};

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
        return {};

    const auto typed = key.getTextCharacter();
    // isLetter also accepts accented letters, so the range check keeps to ASCII: 'g' becomes 'G',
    // while 'é' (0xE9) leaves letter at 0.
    const auto isLetter = juce::CharacterFunctions::isLetter (typed) && typed < 0x80;
    const auto letter = isLetter ? juce::CharacterFunctions::toUpperCase (typed) : juce::juce_wchar (0);
    if (isLetter && key.getModifiers().testFlags (juce::ModifierKeys::ctrlAltCommandModifiers))
        return {};

    // Has to stand before the shortcutsEnabled test, or G would stop working when shortcuts are
    // off.
    if (letter == 'G')
        return { EditorKeyAction::toggleExtraOptions };

    if (! shortcutsEnabled)
        return {};

    if (isLetter)
        return letterCommand (letter);

    return arrowCommand (key);
}
