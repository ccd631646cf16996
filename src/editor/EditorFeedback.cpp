/*
 * Keeps the editor's look in step with state that changes elsewhere. parameterChanged just stores
 * pending values and flags and requests an update; handleAsyncUpdate collects the flags and does
 * the work on components. Restores and slot switches arrive through changeListenerCallback
 * instead, which a counter keeps from refreshing twice for one state. The button updates meet in
 * applyLook, which sets appearance without sending a click, so showing a value never changes it.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "editor/ShortcutSwitch.h"
#include "processor/KavroAudioProcessor.h"
#include "ui/Palette.h"

#include <cmath>
#include <optional>

namespace
{
const juce::Colour hoverGrey { 0xff4c4c4cu };
const juce::Colour accentHoverPink { 0xffe893afu };
const juce::Colour aggroHoverPink { 0xffeeaec3u };
const juce::Colour optionHoverPink { 0xffe88aa1u };
const juce::Colour optionHoverDim { 0x262d2d2du };
const juce::Colour shortcutsOnPink { 0xffd368acu };
const juce::Colour shortcutsHoverPink { 0xffdc91c2u };

void setTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

// An empty toggled or hover leaves that property as it was. Buttons with three states use this for
// the toggle state, which can tell just two apart.
void applyLook (BarButton& button, const juce::String& text, std::optional<bool> toggled, juce::Colour background,
                juce::Colour textColour, std::optional<juce::Colour> hover)
{
    setTextIfChanged (button, text);
    // Without a notification, the button's listeners and attachments do not take this for a user's
    // click.
    if (toggled.has_value())
        button.setToggleState (*toggled, juce::dontSendNotification);
    button.customBackground = background;
    button.customText = textColour;
    if (hover.has_value())
        button.hoverColour = *hover;
    button.useCustomColours = true;
    button.hoverToCustom = true;
    button.hoverOutline = false;
    // The colours are plain fields that do not redraw the button when set.
    button.repaint();
}
} // namespace

//==============================================================================
void KavroAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Parameter listeners can be called on the thread that changes the value, the audio thread
    // included, so no component is touched here.
    if (destroying)
        return;

    if (parameterID == ParamIds::bypassOn)
    {
        // The value goes in before the flag, so whoever sees the flag finds this value or a newer
        // one.
        bypassPendingValue = newValue > 0.5f;
        bypassPending = true;
    }
    else if (parameterID == ParamIds::grit)
    {
        gritPendingValue = newValue > 0.5f;
        gritPending = true;
    }
    else if (parameterID == ParamIds::clampLinkMode || parameterID == ParamIds::mode
             || parameterID == ParamIds::safeLimiterMode)
    {
        // One flag is enough for all three, because readChoiceButtons reads the current values
        // afresh.
        choiceButtonsPending = true;
    }
    else
    {
        return;
    }

    rtAsync.request();
}

void KavroAudioProcessorEditor::handleAsyncUpdate()
{
    if (destroying)
        return;

    // The flags are cleared before the values are read. A change that arrives in between sets its
    // flag again and requests another update, so the last value is not lost.
    const bool bypassChanged = bypassPending.exchange (false);
    const bool gritChanged = gritPending.exchange (false);
    const bool choicesChanged = choiceButtonsPending.exchange (false);

    // Several changes may have merged into one update. If bypass went on and off again in the
    // meantime, the value equals the last one shown and the veil stays as it is.
    if (bypassChanged && bypassPendingValue != lastBypassState)
    {
        lastBypassState = bypassPendingValue;
        showBypassVeil (lastBypassState);
    }

    if (gritChanged)
    {
        const bool on = gritPendingValue;
        const auto target = on ? 1.0f : 0.0f;
        // A fade starts only when the opacity is not already at the target, give or take 0.0001.
        if (gritBackground != nullptr && std::abs (gritBackground->overlayOpacity - target) >= 1.0e-4f)
            gritBackground->fadeOverlayTo (target);
        applyGritTextColours (on);
    }

    if (choicesChanged)
        readChoiceButtons();

    refreshOverlayOrder();
}

// Both directions start from the veil's present alpha, so a switch in the middle of a fade goes on
// from there without a jump. The veil goes in front first, then visible panels and any open dialog
// are raised above it again.
void KavroAudioProcessorEditor::showBypassVeil (bool on)
{
    auto& veil = bypassOverlay;

    if (! on)
    {
        veil.fadeOutMs = 250;
        veil.startAlpha = veil.getAlpha();

        // Nothing is left to fade, so the veil is hidden at once and its timer stopped.
        if (! veil.isVisible() || veil.getAlpha() <= 0.001f)
        {
            veil.stopTimer();
            veil.setAlpha (0.0f);
            veil.setVisible (false);
        }
        else
        {
            veil.holdMode = 2;
            veil.elapsedSeconds = 0.0f;
            veil.fadingOut = true;
            veil.startTimerHz (60);
        }
    }
    else
    {
        veil.toFront (false);

        // A veil already held at this level is not started again, so a repeated on does not replay
        // the fade. The exact comparison works because peakAlpha is assigned the same constant
        // below.
        if (! (veil.isVisible() && veil.holdMode == 1 && veil.peakAlpha == 0.8f))
        {
            veil.holdMode = 1;
            veil.fadeInMs = 250;
            veil.fadeOutMs = 0;
            veil.peakAlpha = 0.8f;
            veil.startAlpha = veil.getAlpha();
            veil.elapsedSeconds = 0.0f;
            veil.fadingOut = false;
            veil.setVisible (true);
            veil.toFront (false);
            veil.startTimer (EphemeralOverlay::timerIntervalMs);
        }

        // Raised without the focus: a text field of a dialog keeps it.
        if (advancedPanel.isVisible())
            advancedPanel.toFront (false);
        if (infoPanel.isVisible())
            infoPanel.toFront (false);
    }

    // Needed in both directions, so that no panel or veil ends up above an open dialog.
    if (openDialogCount.load() > 0)
        raiseTopDialog();
}

// The top dialog goes in front; it takes the focus only when the focus is not already in it.
void KavroAudioProcessorEditor::raiseTopDialog()
{
    // The pointer is empty when no dialog is there to be raised.
    if (topDialog == nullptr)
        return;

    topDialog->toFront (false);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Taking the focus while it is already inside the dialog would pull it out of a text field
    // being typed in.
    if (focused == nullptr || ! (focused == topDialog.getComponent() || topDialog->isParentOf (focused)))
        topDialog->grabKeyboardFocus();
}

void KavroAudioProcessorEditor::readChoiceButtons()
{
    updateClampLinkButton();

    if (auto mode = currentChoice (ParamIds::mode))
        updateModeButton (*mode > 0 ? 1 : 0);
    // The clamp keeps an unexpected value within the three looks: 5 would show as 2.
    if (auto limiter = currentChoice (ParamIds::safeLimiterMode))
        updateSafeLimiterButton (juce::jlimit (0, 2, *limiter));
}

std::optional<int> KavroAudioProcessorEditor::currentChoice (const char* parameterID) const
{
    if (auto* value = audioProcessor.apvts.getRawParameterValue (parameterID))
        return juce::roundToInt (value->load());
    return std::nullopt;
}

void KavroAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &audioProcessor || destroying)
        return;

    // The processor may broadcast without a new state. The counter tells the two apart, and equal
    // numbers end the work here.
    const auto counter = audioProcessor.getStateSlots().getStateChangeCounter();
    if (counter == cachedStateCounter)
        return;

    cachedStateCounter = counter;
    refreshPresetLabel();

    // A restore or the A/B menu may have switched the active slot; a restore may have switched
    // the shortcuts.
    showActiveSlot();
    updateShortcutsButton();

    refreshOverlayOrder();
    repaint();
}

void KavroAudioProcessorEditor::showActiveSlot()
{
    const bool slotAActive = audioProcessor.getStateSlots().getActiveSlot() == 0;
    for (auto [button, on] : { std::pair { &stateAButton, slotAActive }, std::pair { &stateBButton, ! slotAActive } })
        if (button->selected != on)
        {
            button->selected = on;
            button->repaint();
        }
}

//==============================================================================
void KavroAudioProcessorEditor::updateModeButton (int value)
{
    if (value <= 0)
        applyLook (modeButton, "MODERN", true, Palette::buttonFace, juce::Colours::white, hoverGrey);
    else
        applyLook (modeButton, "VINTAGE", false, Palette::accent, juce::Colours::white, accentHoverPink);
}

// Anything below 1 shows as OFF and anything above 1 as AGGRO, so no value leaves the button
// without a look.
void KavroAudioProcessorEditor::updateSafeLimiterButton (int value)
{
    if (value < 1)
        applyLook (safeLimiterButton, "OFF", std::nullopt, Palette::buttonFace, juce::Colours::white, hoverGrey);
    else if (value == 1)
        applyLook (safeLimiterButton, "SAFE", std::nullopt, Palette::accent, juce::Colours::white, accentHoverPink);
    else
        applyLook (safeLimiterButton, "AGGRO", std::nullopt, juce::Colours::white, Palette::accent, aggroHoverPink);
}

void KavroAudioProcessorEditor::updateClampLinkButton()
{
    if (audioProcessor.getTotalNumOutputChannels() > 1)
    {
        // Undoes what the mono branch below switched off, in case the bus has changed from mono to
        // stereo.
        clampLinkButton.setEnabled (true);
        clampLinkButton.setInterceptsMouseClicks (true, true);

        if (auto link = currentChoice (ParamIds::clampLinkMode))
        {
            if (*link == 0)
                applyLook (clampLinkButton, "STEREO", false, Palette::buttonFace, juce::Colours::white, hoverGrey);
            else
                applyLook (clampLinkButton, "DUAL MONO", true, Palette::accent, juce::Colours::white, accentHoverPink);
        }
        return;
    }

    // Disabled alone, the button would still light up under the mouse.
    clampLinkButton.setEnabled (false);
    clampLinkButton.setInterceptsMouseClicks (false, false);
    // With mouse clicks no longer intercepted, a highlight already showing is taken back by hand.
    clampLinkButton.animateHoverTo (0.0f);
    applyLook (clampLinkButton, "MONO", false, Palette::buttonFace, Palette::textDim, std::nullopt);
}

// With the label ONE, mode 0 reads ONE OFF, 1 reads ONE SOFT and 2 or more reads ONE ROUND.
void KavroAudioProcessorEditor::updateOffSoftRoundButton (BarButton& button, const juce::String& label, int mode)
{
    if (mode < 1)
        applyLook (button, label + " OFF", false, Palette::buttonFace, Palette::textDim, optionHoverDim);
    else
        applyLook (button, label + (mode == 1 ? " SOFT" : " ROUND"), true, Palette::accent, Palette::buttonFace,
                   optionHoverPink);
}

void KavroAudioProcessorEditor::updateSvTptButton()
{
    // The stored flag is inverted: 0 lights the button and 1 shows OFF.
    if (audioProcessor.svTptOff.load (std::memory_order_relaxed) < 1)
        applyLook (svTptButton, "SV TPT", true, Palette::accent, Palette::buttonFace, optionHoverPink);
    else
        applyLook (svTptButton, "OFF", false, Palette::buttonFace, Palette::textDim, optionHoverDim);
}

void KavroAudioProcessorEditor::updateShortcutsButton()
{
    if (areShortcutsEnabled (audioProcessor))
        applyLook (shortcutsButton, "SHORTCUTS", true, shortcutsOnPink, juce::Colours::white, shortcutsHoverPink);
    else
        applyLook (shortcutsButton, "SHORTCUTS", false, Palette::buttonFace, juce::Colours::white, hoverGrey);
}

void KavroAudioProcessorEditor::applyGritTextColours (bool gritOn)
{
    const auto colour = gritOn ? juce::Colours::white : juce::Colour { 0xff2d2d2du };
    inLabel.setColour (juce::Label::textColourId, colour);
    outLabel.setColour (juce::Label::textColourId, colour);
    inGainSlider.setColour (juce::Slider::textBoxTextColourId, colour);
    outGainSlider.setColour (juce::Slider::textBoxTextColourId, colour);
    // The clamp fader copies its own caption's colour, so the grit state does not decide it as it
    // does for the other two.
    clampCeilSlider.setColour (juce::Slider::textBoxTextColourId, clampLabel.findColour (juce::Label::textColourId));
    inLabel.repaint();
    outLabel.repaint();
}
