/*
 * Turns button clicks into changes of processor state or of the editor's panels. buttonClicked
 * compares the pointer with the buttons it knows and passes what is left to clickChoiceButton.
 * Options, slots and the shortcut switch are changed on the processor directly, while mode,
 * limiter and channel link go through setParameterAsGesture, so the host sees a complete gesture.
 * Once destroying is set, clicks and the dismiss layer do nothing.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "editor/ProductLinks.h"
#include "editor/ShortcutSwitch.h"
#include "processor/KavroAudioProcessor.h"

// What a click on a bar button of the header or the panels does. The stage toggles, faders and
// knobs act through their attachments instead.
void KavroAudioProcessorEditor::connectCommands()
{
    for (auto* button : headerButtons())
        button->addListener (this);
    for (auto* button : panelButtons())
        button->addListener (this);

    advancedToggleButton.onClick = [this] { toggleAdvancedPanel(); };
    infoPanelToggle.onClick = [this] { toggleInfoPanel(); };
    // The layer may only close the panel. toggleInfoPanel would open a hidden one, hence the
    // visibility check.
    infoPanelDismissLayer.onDismiss = [this]
    {
        if (! destroying && infoPanel.isVisible())
            toggleInfoPanel();
    };
}

// The buttons keep a plain pointer to this listener, so it has to be removed before the editor
// goes away.
void KavroAudioProcessorEditor::disconnectCommands()
{
    for (auto* button : headerButtons())
        button->removeListener (this);
    for (auto* button : panelButtons())
        button->removeListener (this);
}

void KavroAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (destroying)
        return;

    // The name opens the browser over itself (its own click callback): no flash there.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetNameButton)
        startClickFlash (*bar, 1);

    if (button == &prevPresetButton || button == &nextPresetButton)
    {
        stepPreset (button == &prevPresetButton ? -1 : 1);
    }
    else if (button == &stateAButton || button == &stateBButton)
    {
        selectSlot (button == &stateBButton ? 1 : 0);
    }
    else if (button == &manualButton || button == &websiteButton)
    {
        ProductLinks::open (button == &manualButton ? ProductLinks::Page::manual : ProductLinks::Page::website);
    }
    else if (button == &shortcutsButton)
    {
        setShortcutsEnabled (audioProcessor, ! areShortcutsEnabled (audioProcessor));
        updateShortcutsButton();
    }
    else if (button == &optionOneButton)
    {
        cycleOption (audioProcessor.optionOne, optionOneButton, "ONE");
    }
    else if (button == &optionTwoButton)
    {
        cycleOption (audioProcessor.optionTwo, optionTwoButton, "TWO");
    }
    else if (button == &svTptButton)
    {
        const auto off = audioProcessor.svTptOff.load (std::memory_order_relaxed);
        // The stored number means off, not on: 0 becomes 1 and 1 becomes 0.
        audioProcessor.svTptOff.store ((off + 1) % 2 == 1 ? 1 : 0, std::memory_order_relaxed);
        updateSvTptButton();
    }
    else if (button != nullptr)
    {
        clickChoiceButton (*button);
    }
}

void KavroAudioProcessorEditor::startClickFlash (BarButton& button, int pulses)
{
    auto* parent = button.getParentComponent();
    if (parent == nullptr)
        return;

    auto& flash = clickFlashOverlay;
    flash.fillColour = juce::Colours::white;
    flash.corners = button.corners;
    // One overlay serves buttons in different parents. It moves to the clicked button's parent,
    // because getBounds is relative to that parent.
    if (flash.getParentComponent() != parent)
        parent->addChildComponent (flash);
    flash.setBounds (button.getBounds());
    flash.startFlash (60, 260, 0.4f, pulses);
}

void KavroAudioProcessorEditor::selectSlot (int slot)
{
    if (slot > 0)
        audioProcessor.selectSlotB();
    else
        audioProcessor.selectSlotA();

    // Both calls read the slot just selected, so they have to follow the switch.
    showActiveSlot();
    refreshPresetLabel();
}

// OFF, SOFT, ROUND and round again.
void KavroAudioProcessorEditor::cycleOption (std::atomic<int>& option, BarButton& button, const juce::String& label)
{
    // A stored 2 gives 3 % 3 = 0. The clamp matters for a negative number: -5 gives -4 % 3 = -1,
    // which becomes 0.
    const auto next = juce::jlimit (0, 2, (option.load (std::memory_order_relaxed) + 1) % 3);
    option.store (next, std::memory_order_relaxed);
    updateOffSoftRoundButton (button, label, next);
}

// Mode, limiter and channel link are not attached: a click moves the parameter to its next
// choice, wrapping, and the button shows what is now current.
void KavroAudioProcessorEditor::clickChoiceButton (juce::Button& button)
{
    // Returns the choice after the step, or nothing when the parameter is unknown, in which case
    // the button keeps its look.
    const auto advance = [this] (const char* parameterID) -> std::optional<int>
    {
        auto* parameter = audioProcessor.apvts.getParameter (parameterID);
        const auto current = currentChoice (parameterID);
        if (parameter == nullptr || ! current.has_value())
            return std::nullopt;

        // With three choices, 2 steps to 3 % 3 = 0. The lower bound of 1 keeps the modulo from
        // dividing by zero.
        setParameterAsGesture (parameterID, (float) ((*current + 1) % juce::jmax (1, parameter->getNumSteps())));
        // Read back from the parameter, so the button shows what it really holds.
        return currentChoice (parameterID);
    };

    if (&button == &modeButton)
    {
        if (const auto mode = advance (ParamIds::mode))
            updateModeButton (*mode);
    }
    else if (&button == &safeLimiterButton)
    {
        if (const auto limiter = advance (ParamIds::safeLimiterMode))
            updateSafeLimiterButton (*limiter);
    }
    else if (&button == &clampLinkButton)
    {
        // Disabled for a mono bus (and with any of its parents).
        if (clampLinkButton.isEnabled() && advance (ParamIds::clampLinkMode).has_value())
            updateClampLinkButton();
    }
}

// Takes the value in the parameter's own units and normalises it for the host. The begin and end
// calls bracket the change so that a host recording automation sees one finished edit.
void KavroAudioProcessorEditor::setParameterAsGesture (const char* parameterID, float value)
{
    if (auto* parameter = audioProcessor.apvts.getParameter (parameterID))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

void KavroAudioProcessorEditor::flipParameter (const char* parameterID)
{
    // getValue is normalised, but the 1 or 0 passed on is in the parameter's own units, so this
    // suits parameters that run from 0 to 1.
    if (auto* parameter = audioProcessor.apvts.getParameter (parameterID))
        setParameterAsGesture (parameterID, parameter->getValue() < 0.5f ? 1.0f : 0.0f);
}
