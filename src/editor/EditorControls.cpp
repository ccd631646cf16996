/*
 * Styles the stage toggles, faders, knobs and captions and ties them to their parameters.
 * attachButton and attachSlider make the attachment and also tag the control with its parameter
 * index, which the gesture shield reads later. Toggles are first styled and added, then attached,
 * and last given a flash that wraps their click callback. The faders are handed their captions at
 * the end, once the caption texts are set.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "processor/KavroAudioProcessor.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

namespace
{
const juce::Colour valueTextColour { 0xff1c1c1cu };
const juce::Colour captionColour { 0xff2d2d2du };
} // namespace

// Neither a click nor tabbing moves the keyboard focus to the control, so keys keep going where
// they went before.
void KavroAudioProcessorEditor::leaveFocusAlone (juce::Component& control)
{
    control.setWantsKeyboardFocus (false);
    control.setMouseClickGrabsKeyboardFocus (false);
}

void KavroAudioProcessorEditor::tagForGestureCapture (juce::Component& control, const juce::String& parameterID)
{
    // The tag is there for the shield to read; without a shield there is nothing to prepare.
    if (getGestureShield() == nullptr)
        return;

    // Removed before the lookup, so a control tagged again with an unknown or non-automatable
    // parameter does not keep its old index.
    control.getProperties().remove (qorAaxAutomation::qorAaxAutomationParameter);

    if (auto* parameter = audioProcessor.apvts.getParameter (parameterID); parameter != nullptr && parameter->isAutomatable())
        control.getProperties().set (qorAaxAutomation::qorAaxAutomationParameter, parameter->getParameterIndex());
}

std::unique_ptr<KavroAudioProcessorEditor::ButtonAttachment>
KavroAudioProcessorEditor::attachButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                         juce::Button& button)
{
    // The attachment refers to both the state and the control, so the caller has to destroy it
    // before either of them.
    auto attachment = std::make_unique<ButtonAttachment> (state, parameterID, button);
    tagForGestureCapture (button, parameterID);
    return attachment;
}

std::unique_ptr<KavroAudioProcessorEditor::SliderAttachment>
KavroAudioProcessorEditor::attachSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                         juce::Slider& slider)
{
    auto attachment = std::make_unique<SliderAttachment> (state, parameterID, slider);
    tagForGestureCapture (slider, parameterID);
    return attachment;
}

void KavroAudioProcessorEditor::attachFlashOverlay (juce::Button& button, EphemeralOverlay& overlay)
{
    addAndMakeVisible (overlay);
    overlay.setVisible (false);
    overlay.setInterceptsMouseClicks (false, false);
    // The cast picks the overload that takes a byte: 0x66 is 102 of 255, an alpha of 0.4. A plain
    // number would not choose between byte and float.
    overlay.fillColour = juce::Colours::white.withAlpha ((juce::uint8) 0x66);
    overlay.corners = {};

    // The callback already on the button is kept and runs first. Attaching twice would nest the
    // callbacks and start two flashes per click.
    auto previous = std::move (button.onClick);
    button.onClick = [this, previous, &button, &overlay]
    {
        if (previous)
            previous();
        // Checked after the earlier callback, which may itself have begun to close the editor.
        if (! destroying)
            flashToggle (button, overlay);
    };
}

void KavroAudioProcessorEditor::flashToggle (juce::Button& toggle, EphemeralOverlay& overlay)
{
    // Taken at each flash, so a changed layout is followed. The overlay is a child of the editor,
    // so the toggle has to be one too for the bounds to match.
    overlay.setBounds (toggle.getBounds());
    overlay.toFront (false);
    startToggleFlash (overlay);
}

void KavroAudioProcessorEditor::startToggleFlash (EphemeralOverlay& overlay)
{
    overlay.startFlash (60, 260, 0.6f, 1);
}

// Leaves the label empty, transparent and hidden. A caller that wants it on show has to set the
// text, alpha and visibility afterwards, as setUpCaptions does. Clicks pass through it to what
// lies beneath.
void KavroAudioProcessorEditor::styleValueLabel (juce::Colour textColour, juce::Label& label)
{
    addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (jostFont (26.0f));
    label.setColour (juce::Label::textColourId, textColour);
    label.setInterceptsMouseClicks (false, false);
    label.setText ({}, juce::dontSendNotification);
    label.setAlpha (0.0f);
    label.setVisible (false);
}

//==============================================================================
void KavroAudioProcessorEditor::setUpStageToggles()
{
    for (auto* toggle : stageToggles())
    {
        // A click flips the button's own toggle state, which the attachment then sends to the
        // parameter.
        toggle->setClickingTogglesState (true);
        toggle->setColour (juce::TextButton::buttonColourId, captionColour);
        toggle->setColour (juce::TextButton::textColourOffId, Palette::textDim);
        toggle->setColour (juce::TextButton::textColourOnId, captionColour);
        // The button does not own its look-and-feel, which has to outlive this use of it.
        toggle->setLookAndFeel (&buttonLookAndFeel);
        leaveFocusAlone (*toggle);
        addAndMakeVisible (*toggle);
    }

    auto& state = audioProcessor.apvts;
    warmAttachment = attachButton (state, ParamIds::warm, warmButton);
    trafoAttachment = attachButton (state, ParamIds::trafo, trafoButton);
    tubeAttachment = attachButton (state, ParamIds::tube, tubeButton);
    claraAttachment = attachButton (state, ParamIds::clara, claraButton);
    gritAttachment = attachButton (state, ParamIds::grit, gritButton);
    fxAttachment = attachButton (state, ParamIds::fx, fxButton);

    // Toggles and overlays are paired by position, so there have to be at least as many overlays
    // as toggles, and reordering the toggles reorders the pairs.
    const auto toggles = stageToggles();
    for (size_t i = 0; i < toggles.size(); ++i)
        attachFlashOverlay (*toggles[i], toggleFlashOverlays[i]);
}

void KavroAudioProcessorEditor::setUpFadersAndKnob()
{
    for (auto* fader : { &inGainSlider, &clampCeilSlider, &outGainSlider })
    {
        fader->setSliderStyle (juce::Slider::LinearVertical);
        fader->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        fader->setLookAndFeel (fader == &clampCeilSlider ? whiteThumbLookAndFeel.get() : pinkThumbLookAndFeel.get());
        fader->setColour (juce::Slider::textBoxTextColourId, valueTextColour);
        fader->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        fader->setNumDecimalPlacesToDisplay (2);
        fader->valueFontHeight = 18.0f;
        // A click on the track does not make the value jump to the mouse; dragging moves it from
        // where it stands.
        fader->setSliderSnapsToMousePosition (false);
        addAndMakeVisible (*fader);
    }

    // The captions take over showing the value, so the faders draw none of their own.
    for (auto* fader : { &inGainSlider, &clampCeilSlider, &outGainSlider })
        fader->showValueOverlay = false;
    for (auto* slider : { &inGainSlider, &clampCeilSlider, &outGainSlider, &releaseKnob })
        slider->setWantsKeyboardFocus (false);

    releaseKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    releaseKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    releaseKnob.setLookAndFeel (knobLookAndFeel.get());
    releaseKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    releaseKnob.setNumDecimalPlacesToDisplay (2);
    releaseKnob.valueFontHeight = 18.0f;
    addAndMakeVisible (releaseKnob);
    releaseKnob.setColour (juce::Slider::textBoxTextColourId, captionColour);
    releaseKnob.valueFontName = "Jost";
    releaseKnob.valueFontStyle = juce::Font::bold;
    releaseKnob.valueFontHeight = 21.0f;

    hpfKnob.getProperties().set ("filterParam", ParamIds::inputHpf);
    lpfKnob.getProperties().set ("filterParam", ParamIds::inputLpf);
    setUpFilterKnob (hpfKnob);
    setUpFilterKnob (lpfKnob);

    // Each attachment takes range and current value from its parameter, which is why no range is
    // set above.
    auto& state = audioProcessor.apvts;
    inGainAttachment = attachSlider (state, ParamIds::inGainDb, inGainSlider);
    clampCeilAttachment = attachSlider (state, ParamIds::clampCeilDb, clampCeilSlider);
    outGainAttachment = attachSlider (state, ParamIds::outGainDb, outGainSlider);
    releaseAttachment = attachSlider (state, ParamIds::releaseMs, releaseKnob);
    hpfAttachment = attachSlider (state, ParamIds::inputHpf, hpfKnob);
    lpfAttachment = attachSlider (state, ParamIds::inputLpf, lpfKnob);

    styleFilterLabel (hpfLabel, "hpf");
    styleFilterLabel (lpfLabel, "lpf");
    setUpCaptions();
}

// The faders show their values in these captions while they are worked.
void KavroAudioProcessorEditor::setUpCaptions()
{
    const std::array<std::pair<juce::Label*, const char*>, 3> captions { { { &inLabel, "IN" },
                                                                            { &clampLabel, "CLAMP" },
                                                                            { &outLabel, "OUT" } } };
    // styleValueLabel empties and hides each label, so the text can be set only after it.
    for (auto [label, text] : captions)
    {
        styleValueLabel (captionColour, *label);
        label->setText (text, juce::dontSendNotification);
    }

    // Comes after the loop, which has just given the clamp caption the same colour as the others.
    clampLabel.setColour (juce::Label::textColourId, Palette::accent);

    // Undoes the transparent, hidden state that styleValueLabel leaves behind, since these
    // captions stay on show at rest.
    for (auto [label, text] : captions)
    {
        label->setAlpha (1.0f);
        label->setVisible (true);
    }

    const std::array<std::pair<InteractiveSlider*, juce::Label*>, 3> faders { { { &inGainSlider, &inLabel },
                                                                                { &clampCeilSlider, &clampLabel },
                                                                                { &outGainSlider, &outLabel } } };
    for (auto [fader, label] : faders)
    {
        // The fader keeps a plain pointer to the label, so the label has to exist for as long as
        // the fader uses it.
        fader->valueLabel = label;
        // The rest text is what the caption says when no value is shown. One that has been set
        // already is kept.
        if (fader->valueLabelRestText.isEmpty())
            fader->valueLabelRestText = label->getText();
    }
}
