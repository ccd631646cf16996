#pragma once

// The editor's command ids: the argument of handleCommandMessage, which keyPressed also calls
// directly. The gap between 4 and 10 is deliberate; no other command message reaches the editor.
namespace EditorCommands
{
inline constexpr int commandBase = 0x4b00;

enum : int
{
    commandToggleAdvancedPanel = commandBase + 1, // I
    commandSwitchStateSlot = commandBase + 2,     // A
    commandToggleBypass = commandBase + 3,        // B
    commandCopyStateToOther = commandBase + 4,    // C
    commandTogglePresetMenu = commandBase + 10,   // P
    commandNextPreset = commandBase + 11,         // Shift + right arrow
    commandPreviousPreset = commandBase + 12,     // Shift + left arrow
    commandToggleGrit = commandBase + 13          // M
};
} // namespace EditorCommands
