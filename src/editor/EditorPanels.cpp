/*
 * Fills the panels and styles what lies in them, while toggleAdvancedPanel, toggleInfoPanel and
 * toggleExtraOptions do the opening. Panels are added hidden but their children visible, so
 * showing a panel reveals its contents in one step. The look-and-feel objects used here must exist
 * before these methods run, since a null one makes JUCE fall back to the parent's look.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "processor/KavroAudioProcessor.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

// The three raised panels that stay hidden until opened: advanced, extra options and info.
void KavroAudioProcessorEditor::setUpPanels()
{
    for (auto* panel : { &advancedPanel, &extraOptionsPanel })
    {
        addChildComponent (*panel);
        // Not opaque, so JUCE paints the editor beneath, which shows through during a fade.
        panel->setOpaque (false);
    }

    // The list type is spelled out because buttons, knobs and labels share only a base class and
    // the compiler could not deduce one.
    for (juce::Component* child : std::initializer_list<juce::Component*> { &modeButton, &safeLimiterButton,
                                                                            &clampLinkButton, &hpfKnob, &lpfKnob,
                                                                            &hpfLabel, &lpfLabel })
        advancedPanel.addAndMakeVisible (child);
    for (auto* button : { &optionOneButton, &optionTwoButton, &svTptButton })
        extraOptionsPanel.addAndMakeVisible (button);

    for (auto* button : { &modeButton, &safeLimiterButton, &clampLinkButton, &optionOneButton, &optionTwoButton,
                          &svTptButton })
    {
        button->accentStyle = true;
        button->corners = {};
    }
}

void KavroAudioProcessorEditor::setUpInfoPanel()
{
    addChildComponent (infoPanel);
    infoPanel.setOpaque (false);
    // Added after the panel and therefore above it at first; refreshOverlayOrder puts the panel
    // back on top when it opens.
    addChildComponent (infoPanelDismissLayer);
    infoPanelDismissLayer.panel = &infoPanel;

    // No text and transparent colours leave nothing of the button to see, yet it still takes
    // clicks, as JUCE's hit test ignores colours.
    infoPanelToggle.setButtonText ({});
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        infoPanelToggle.setColour (id, juce::Colours::transparentBlack);
    infoPanelToggle.setLookAndFeel (hitboxLookAndFeel.get());
    addAndMakeVisible (infoPanelToggle);

    const std::array<std::pair<BarButton*, const char*>, 3> buttons { { { &manualButton, "manual" },
                                                                         { &websiteButton, "website" },
                                                                         { &shortcutsButton, "shortcut" } } };
    for (auto [button, role] : buttons)
    {
        infoPanel.addAndMakeVisible (button);
        button->accentStyle = true;
        button->corners = {};
        button->forceLightText = false;
        button->getProperties().set ("role", role);
        button->setButtonText (button->getButtonText());
    }

    // shortcutsButton is left out and keeps the accent style from the loop above.
    for (auto* button : { &manualButton, &websiteButton })
    {
        button->customBackground = Palette::buttonFace;
        button->customText = juce::Colours::white;
        button->useCustomColours = true;
        button->hoverColour = Palette::menuFaceHover;
        button->hoverToCustom = true;
        button->hoverOutline = false;
    }
}

void KavroAudioProcessorEditor::setUpVersionLabel()
{
    advancedPanel.addAndMakeVisible (versionLabel);
    // Starting from a juce::String makes + join text; a version string of "1.2.0" would read
    // "Kavro v1.2.0".
    versionLabel.setText (juce::String ("Kavro v") + KAVRO_VERSION_STRING, juce::dontSendNotification);
    versionLabel.setFont (montserratBoldFont (16.0f));
    versionLabel.setColour (juce::Label::textColourId, Palette::accent);
    versionLabel.setJustificationType (juce::Justification::centred);
    // Clicks on the label fall through to the panel.
    versionLabel.setInterceptsMouseClicks (false, false);
}

void KavroAudioProcessorEditor::setUpFilterKnob (InteractiveSlider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The knob keeps a plain pointer, so it has to drop the look-and-feel before that is
    // destroyed.
    knob.setLookAndFeel (smallKnobLookAndFeel.get());
    knob.getProperties().set ("knob_type", "white");
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour { 0xff1c1c1cu });
    // Affects the text and not the value: a knob at 1234.6 keeps that value while juce::Slider
    // writes 1235.
    knob.setNumDecimalPlacesToDisplay (0);
    knob.integerDisplay = true;
    knob.decimalPlaces = 0;
    // The same setting as the field above, stored as a property as well; change both together.
    knob.getProperties().set ("integerDisplay", true);
    knob.valueFontName = "Montserrat";
    knob.valueFontStyle = juce::Font::plain;
    knob.valueFontHeight = 16.0f;
    // Turning a knob then leaves the focus where it was, so the editor's shortcuts keep working.
    knob.setWantsKeyboardFocus (false);
}

void KavroAudioProcessorEditor::styleFilterLabel (juce::Label& label, const juce::String& text)
{
    // Sent without notification, so setting up the text does not reach label listeners as an edit.
    label.setText (text, juce::dontSendNotification);
    label.setFont (montserratFont (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}
