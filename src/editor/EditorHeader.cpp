/*
 * Puts the header's buttons on screen and gives them their starting state. General styling is
 * applied in loops first and the exceptions after it, so that order matters. The lit slot comes
 * from the processor, which lets a newly opened editor show the slot already in use.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "processor/KavroAudioProcessor.h"

// The header bar: "<", the preset name and ">", the A and B slots, "+" and bypass, all in the
// menu look, and the hit-box over the logo.
void KavroAudioProcessorEditor::setUpHeader()
{
    for (auto* button : { &prevPresetButton, &nextPresetButton })
    {
        addAndMakeVisible (*button);
        button->forceLightText = true;
    }

    for (auto* button : headerButtons())
        leaveFocusAlone (*button);
    for (auto* button : panelButtons())
        leaveFocusAlone (*button);
    leaveFocusAlone (infoPanelToggle);

    addAndMakeVisible (presetNameButton);
    presetNameButton.textJustification = juce::Justification::centred;
    presetNameButton.forceLightText = true;
    presetNameButton.setTriggeredOnMouseDown (true);
    presetNameButton.getProperties().set ("isPresetDisplay", true);

    // Slot index 0 is A and anything else lights B, so exactly one of the two starts selected.
    const bool slotAActive = audioProcessor.getStateSlots().getActiveSlot() == 0;
    addAndMakeVisible (stateAButton);
    addAndMakeVisible (stateBButton);
    stateAButton.selected = slotAActive;
    stateBButton.selected = ! slotAActive;

    for (auto* button : { &advancedToggleButton, &bypassButton })
    {
        addAndMakeVisible (*button);
        // A click flips the state before its callbacks run; toggleAdvancedPanel relies on this
        // when it reads the new state.
        button->setClickingTogglesState (true);
    }

    for (auto* button : headerButtons())
    {
        button->menuStyle = true;
        button->corners = {};
    }

    // Must follow the loop above, which resets the corners of the header buttons.
    prevPresetButton.corners = { 12.0f, true, false, true, false };
    presetNameButton.corners = { 0.0f, false, false, false, false };
    nextPresetButton.corners = { 12.0f, false, true, false, true };
    stateAButton.corners = { 12.0f, true, false, true, false };
    stateBButton.corners = { 12.0f, false, true, false, true };

    bypassAttachment = attachButton (audioProcessor.apvts, ParamIds::bypassOn, bypassButton);
}
