/*
 * Carries out what mapEditorKey decides. Keys that stand for commands go straight into
 * handleCommandMessage, the same entry that posted command messages reach, so both follow one path
 * and meet the same guards. G is the exception: it has no command id and calls toggleExtraOptions
 * directly.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "editor/EditorCommands.h"
#include "editor/EditorKeyMap.h"
#include "editor/ShortcutSwitch.h"
#include "processor/KavroAudioProcessor.h"

#include <algorithm>

// The keyboard shortcuts and the commands they run.
bool KavroAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto action = mapEditorKey (key, areShortcutsEnabled (audioProcessor),
                                      juce::Component::getCurrentlyFocusedComponent());

    if (action.kind == EditorKeyAction::toggleExtraOptions)
        toggleExtraOptions();
    else if (action.kind == EditorKeyAction::runCommand)
        handleCommandMessage (action.commandId);

    // False lets JUCE offer the key further on.
    return action.isConsumed();
}

void KavroAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Typing in a dialog's name field or a value entry is never a command, also when something
    // else posts one meanwhile.
    if (destroying || isInsideTextEditor (juce::Component::getCurrentlyFocusedComponent()))
        return;

    using namespace EditorCommands;
    switch (commandId)
    {
        case commandToggleAdvancedPanel:
            // As a click on "+": its flash, its toggle and the panel's fade.
            advancedToggleButton.setToggleState (! advancedToggleButton.getToggleState(), juce::sendNotificationSync);
            // The toggle was sent synchronously, so its callbacks have already run; an open dialog
            // must end up above whatever they brought forward.
            if (openDialogCount.load() > 0)
                raiseTopDialog();
            break;

        case commandSwitchStateSlot:
            selectSlot (audioProcessor.getStateSlots().getActiveSlot() == 0 ? 1 : 0);
            break;

        case commandToggleBypass:
            // Changes the parameter, not the button, which follows through bypassAttachment.
            flipParameter (ParamIds::bypassOn);
            break;

        case commandCopyStateToOther:
        {
            // A failed copy changes nothing but still flashes the other slot.
            const auto other = audioProcessor.getStateSlots().getActiveSlot() == 0 ? 1 : 0;
            if (audioProcessor.copyActiveSlotToOther())
                showChangedSlot (other);
            else
                flashStateSlot (other);
            break;
        }

        case commandTogglePresetMenu:
            togglePresetCallout();
            break;

        case commandNextPreset:
            // Uses the click handler, so the key and the mouse step in the same way.
            buttonClicked (&nextPresetButton);
            break;

        case commandPreviousPreset:
            buttonClicked (&prevPresetButton);
            break;

        case commandToggleGrit:
        {
            flipParameter (ParamIds::grit);
            const auto toggles = stageToggles();
            // The overlays are matched to stageToggles() by position: were gritButton third in
            // that list, its flash would be overlay 2. Both must keep the same order, and
            // gritButton must stay in the list.
            const auto grit = std::find (toggles.begin(), toggles.end(), &gritButton) - toggles.begin();
            flashToggle (gritButton, toggleFlashOverlays[(size_t) grit]);
            break;
        }

        default:
            break;
    }
}

void KavroAudioProcessorEditor::toggleExtraOptions()
{
    extraOptionsVisible = ! extraOptionsVisible;
    // Comes before refreshOverlayOrder, which raises a panel only if it is already visible.
    extraOptionsPanel.setVisible (extraOptionsVisible);
    refreshOverlayOrder();
}
