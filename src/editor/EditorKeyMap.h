#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What a key press means to the editor, decided without the editor: keyPressed acts on it and
// reports it consumed unless it passes to the host.
struct EditorKeyAction
{
    enum Kind
    {
        passToHost,
        toggleExtraOptions, // G, also with shortcuts off
        runCommand          // commandId of EditorCommands
    };

    Kind kind = passToHost;
    int commandId = 0;

    bool isConsumed() const noexcept { return kind != passToHost; }
};

// True when the component or one of its parents is a text editor: typing there (a dialog's name
// field, a value entry) is never a shortcut.
bool isInsideTextEditor (const juce::Component* component);

// Return and space always reach the host, and so does everything while a text editor has focus.
// Letters count in either case and with Shift, but not with Control, Command or Alt held (the
// host's own shortcuts; on Linux Alt+letter carries the plain letter). Shift + left or right
// steps through the presets.
EditorKeyAction mapEditorKey (const juce::KeyPress& key, bool shortcutsEnabled, const juce::Component* focused);
