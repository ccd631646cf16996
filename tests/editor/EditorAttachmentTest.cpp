/*
 * Opens the complete editor on a processor and checks the links between the two, then the settings
 * of the controls themselves. The parameterised tests take one parameter and its control at a time
 * and follow a change in both directions, including the gesture a host hears and values that are
 * not finite. The other tests look at texts, captions, flashes, focus and which component a click
 * reaches. Each test opens a scene of its own, so a value or panel changed in one does not carry
 * over to the next.
 */
#include "EditorScenes.h"
#include "HostEar.h"
#include "common/ui/UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Editor = KavroAudioProcessorEditor;

// The control is given as a function because the cases are built before any editor exists; each
// test applies it to the editor it has just opened.
struct AttachmentCase
{
    const char* parameterID;
    std::function<juce::Component& (Editor&)> control;
    float otherValue;   // in real units, away from the default
};

// JUCE reports two flags, one for the component and one for its children; only the component's own
// is wanted here.
bool takesClicks (juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

// The return type is spelled out because a lambda would otherwise deduce a value and try to copy
// the component.
#define KAVRO_CONTROL(member) [] (Editor& e) -> juce::Component& { return e.member; }

class AttachmentTest : public ::testing::TestWithParam<AttachmentCase>
{
protected:
    AttachmentTest() { scene.open(); }

    // The result of the lookup is dereferenced at once, so every case needs an ID that the
    // processor's parameter tree knows.
    juce::RangedAudioParameter& parameter() { return *scene.processor.apvts.getParameter (GetParam().parameterID); }
    juce::Component& control() { return GetParam().control (*scene.editor); }
    // getValue() is normalised to 0..1; the conversion brings it back to the units of otherValue.
    float realValue() { return parameter().convertFrom0to1 (parameter().getValue()); }

    OpenEditor scene;
};

// Runs once per case, from the parameter's side: the value is set on the processor and read back
// from the control. A control that is neither a slider nor a button makes the reference cast
// throw, which fails the test.
TEST_P (AttachmentTest, ParameterMovesTheControl)
{
    setParameter (scene.processor, GetParam().parameterID, GetParam().otherValue);

    if (auto* slider = dynamic_cast<juce::Slider*> (&control()))
        EXPECT_NEAR (slider->getValue(), GetParam().otherValue, 1.0e-3);
    else
        EXPECT_EQ (dynamic_cast<juce::Button&> (control()).getToggleState(), GetParam().otherValue > 0.5f);
}

// The opposite direction: the control is operated as a user would, and the parameter must have
// changed inside one gesture.
TEST_P (AttachmentTest, ControlSetsTheParameterInOneGesture)
{
    // The listener has to exist before the control is touched, or the start of the gesture would
    // be missed.
    HostEar ear (parameter());
    const auto before = realValue();

    if (auto* slider = dynamic_cast<InteractiveSlider*> (&control()))
    {
        // Away from the end the value rests at.
        const auto dy = slider->getValue() >= slider->getMaximum() ? 30.0f : -30.0f;
        // The drag starts at the centre and moves in four steps of 30 pixels, 120 in all. y grows
        // downwards, so a negative dy drags up.
        const juce::Point<float> centre { slider->getWidth() / 2.0f, slider->getHeight() / 2.0f };
        slider->mouseDown (mouseEvent (*slider, centre, leftButton()));
        for (int step = 1; step <= 4; ++step)
            slider->mouseDrag (mouseEvent (*slider, centre.translated (0.0f, dy * (float) step), leftButton(), true));
        slider->mouseUp (mouseEvent (*slider, centre.translated (0.0f, dy * 4.0f), {}, true));
        slider->closeInlineEditors();
    }
    else
    {
        auto& button = dynamic_cast<juce::Button&> (control());
        // Flipping the present state works whichever way the button starts. The synchronous
        // notification lets the parameter follow before the checks below.
        button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    }

    EXPECT_NE (realValue(), before) << "the control moved its parameter";
    // The whole list is compared, so a gesture left open fails here even when the value is right.
    EXPECT_EQ (ear.events, (std::vector<std::string> { "begin", "value", "end" }));
}

// A value that is not finite, sent by a host, leaves the control where its parameter is.
TEST_P (AttachmentTest, AValueThatIsNotFiniteLeavesTheControlWhereItIs)
{
    // The starting value is away from the default, so a control that fell back to its default
    // would be noticed.
    setParameter (scene.processor, GetParam().parameterID, GetParam().otherValue);

    constexpr auto infinity = std::numeric_limits<float>::infinity();
    for (float nonFinite : { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity })
    {
        // The value goes straight to the parameter as a normalised one, without a conversion from
        // real units beforehand.
        parameter().setValueNotifyingHost (nonFinite);

        if (auto* slider = dynamic_cast<juce::Slider*> (&control()))
        {
            EXPECT_NEAR (slider->getValue(), GetParam().otherValue, 1.0e-3) << nonFinite;
            // The text is compared too, since the user reads that and not the number.
            EXPECT_EQ (slider->getTextFromValue (slider->getValue()), slider->getTextFromValue (GetParam().otherValue)) << nonFinite;
        }
        else
        {
            EXPECT_EQ (dynamic_cast<juce::Button&> (control()).getToggleState(), GetParam().otherValue > 0.5f) << nonFinite;
        }
    }
}

// The last argument names each test after its parameter ID, so the IDs must be unique and consist
// of letters, digits or underscores, as GoogleTest requires. Sliders carry values in real units,
// and toggles use 1 for on.
INSTANTIATE_TEST_SUITE_P (
    Thirteen, AttachmentTest,
    ::testing::Values (AttachmentCase { ParamIds::inGainDb, KAVRO_CONTROL (inGainSlider), 6.5f },
                       AttachmentCase { ParamIds::outGainDb, KAVRO_CONTROL (outGainSlider), -12.25f },
                       AttachmentCase { ParamIds::clampCeilDb, KAVRO_CONTROL (clampCeilSlider), -9.0f },
                       AttachmentCase { ParamIds::releaseMs, KAVRO_CONTROL (releaseKnob), 900.0f },
                       AttachmentCase { ParamIds::inputHpf, KAVRO_CONTROL (hpfKnob), 120.0f },
                       AttachmentCase { ParamIds::inputLpf, KAVRO_CONTROL (lpfKnob), 8000.0f },
                       AttachmentCase { ParamIds::warm, KAVRO_CONTROL (warmButton), 1.0f },
                       AttachmentCase { ParamIds::trafo, KAVRO_CONTROL (trafoButton), 1.0f },
                       AttachmentCase { ParamIds::tube, KAVRO_CONTROL (tubeButton), 1.0f },
                       AttachmentCase { ParamIds::clara, KAVRO_CONTROL (claraButton), 1.0f },
                       AttachmentCase { ParamIds::grit, KAVRO_CONTROL (gritButton), 1.0f },
                       AttachmentCase { ParamIds::fx, KAVRO_CONTROL (fxButton), 1.0f },
                       AttachmentCase { ParamIds::bypassOn, KAVRO_CONTROL (bypassButton), 1.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.parameterID); });

//==============================================================================
class EditorControlsTest : public ::testing::Test
{
protected:
    EditorControlsTest() { scene.open(); }

    Editor& editor() { return *scene.editor; }

    OpenEditor scene;
};

// JUCE's attachment installs text functions of its own; the knobs keep theirs.
TEST_F (EditorControlsTest, FilterKnobTextsAfterAttaching)
{
    auto& e = editor();
    EXPECT_EQ (e.hpfKnob.getTextFromValue (hpfOffValue), "OFF");
    EXPECT_EQ (e.lpfKnob.getTextFromValue (lpfOffValue), "OFF");
    EXPECT_EQ (e.hpfKnob.getTextFromValue (120.0), "120");
    // A fraction of a hertz must not reach the display.
    EXPECT_EQ (e.lpfKnob.getTextFromValue (8000.4), "8000");
    // Typed text is matched without regard to case: the knobs write OFF, yet lower-case input
    // gives the off value as well.
    EXPECT_DOUBLE_EQ (e.hpfKnob.getValueFromText ("off"), hpfOffValue);
    EXPECT_DOUBLE_EQ (e.lpfKnob.getValueFromText ("OFF"), lpfOffValue);
    // Two values 0.004 apart must read the same, so the text is coarser than the value.
    EXPECT_EQ (e.inGainSlider.getTextFromValue (-3.0), e.inGainSlider.getTextFromValue (-3.004));
}

TEST_F (EditorControlsTest, FadersShowTheirValuesInTheirCaptions)
{
    auto& e = editor();
    // Each fader is paired with the one label it must write to; a swapped pair would fail the
    // pointer comparison below.
    const std::array<std::pair<InteractiveSlider*, juce::Label*>, 3> faders { { { &e.inGainSlider, &e.inLabel },
                                                                                { &e.clampCeilSlider, &e.clampLabel },
                                                                                { &e.outGainSlider, &e.outLabel } } };
    for (auto [fader, label] : faders)
    {
        EXPECT_EQ (fader->valueLabel, label);
        EXPECT_EQ (fader->valueLabelRestText, label->getText());
        EXPECT_FALSE (fader->showValueOverlay);
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getAlpha(), 1.0f);
        EXPECT_FALSE (takesClicks (*label));
    }

    EXPECT_EQ (e.inLabel.getText(), "IN");
    EXPECT_EQ (e.clampLabel.getText(), "CLAMP");
    EXPECT_EQ (e.outLabel.getText(), "OUT");
    EXPECT_EQ (e.clampLabel.findColour (juce::Label::textColourId), juce::Colour { 0xffea7993u });
    EXPECT_EQ (e.releaseKnob.valueLabel, nullptr) << "the knob paints its value over itself";
    EXPECT_EQ (e.releaseKnob.valueFontHeight, 21.0f);
    EXPECT_EQ (e.releaseKnob.valueFontStyle, juce::Font::bold);
}

TEST_F (EditorControlsTest, ToggleClickFlashesItsOverlayWithoutBlockingTheClick)
{
    auto& e = editor();
    // The overlays are found by index, and 4 has to be the one for gritButton; the comparison of
    // bounds below confirms the pairing.
    auto& flash = e.toggleFlashOverlays[4];
    e.gritButton.setToggleState (true, juce::sendNotificationSync);

    EXPECT_TRUE (flash.isVisible());
    EXPECT_TRUE (flash.isTimerRunning());
    EXPECT_EQ (flash.getBounds(), e.gritButton.getBounds());
    EXPECT_EQ (flash.peakAlpha, 0.6f);
    EXPECT_EQ (flash.fadeInMs, 60);
    EXPECT_EQ (flash.fadeOutMs, 260);
    EXPECT_EQ (flash.fillColour, juce::Colours::white.withAlpha ((juce::uint8) 0x66));
    EXPECT_FALSE (takesClicks (flash));
    EXPECT_GT (e.getIndexOfChildComponent (&flash), e.getIndexOfChildComponent (&e.gritButton));
    // The overlay lies above the button, yet the hit test must find the button, which works only
    // because the overlay lets clicks through.
    EXPECT_EQ (e.getComponentAt (e.gritButton.getBounds().getCentre()), &e.gritButton);

    // The timer callback is called by hand, so the test need not wait for the fade. The limit of
    // 30 ticks ends the loop even if the pulse never finishes.
    for (int tick = 0; tick < 30 && flash.isTimerRunning(); ++tick)
        flash.timerCallback();
    EXPECT_FALSE (flash.isVisible()) << "one pulse, then hidden";
}

TEST_F (EditorControlsTest, NoButtonTakesOrMovesTheFocus)
{
    auto& e = editor();
    std::vector<juce::Component*> buttons { &e.infoPanelToggle };
    for (auto* b : e.headerButtons())
        buttons.push_back (b);
    for (auto* b : e.stageToggles())
        buttons.push_back (b);
    // The list type is written out so that each address converts to the common base pointer;
    // deduction from a bare list would need them all to have one type.
    for (juce::Component* b : std::initializer_list<juce::Component*> { &e.modeButton, &e.safeLimiterButton,
                                                                        &e.clampLinkButton, &e.optionOneButton,
                                                                        &e.optionTwoButton, &e.svTptButton,
                                                                        &e.manualButton, &e.websiteButton,
                                                                        &e.shortcutsButton })
        buttons.push_back (b);

    for (auto* b : buttons)
    {
        EXPECT_FALSE (b->getWantsKeyboardFocus()) << b->getName();
        EXPECT_FALSE (b->getMouseClickGrabsKeyboardFocus()) << b->getName();
    }

    EXPECT_TRUE (e.getWantsKeyboardFocus());
    // Both looks are asked for the same font, so this holds when the editor resolves typefaces as
    // its main look does.
    EXPECT_EQ (e.getLookAndFeel().getTypefaceForFont (juce::Font (12.0f)), e.mainLookAndFeel.getTypefaceForFont (juce::Font (12.0f)));
}

TEST_F (EditorControlsTest, HeaderAndPanelLooks)
{
    auto& e = editor();
    for (auto* b : e.headerButtons())
        EXPECT_TRUE (b->menuStyle);
    // A property that was never set reads as an empty var, which converts to false, so a missing
    // property fails here too.
    EXPECT_TRUE ((bool) e.presetNameButton.getProperties()["isPresetDisplay"]);
    EXPECT_TRUE (e.presetNameButton.getTriggeredOnMouseDown());
    EXPECT_FALSE (e.presetNameButton.corners.any());
    // Only the left corners are flagged, as this button forms the left end of the preset group.
    EXPECT_TRUE (e.prevPresetButton.corners.topLeft && e.prevPresetButton.corners.bottomLeft);
    EXPECT_FALSE (e.prevPresetButton.corners.topRight || e.prevPresetButton.corners.bottomRight);
    EXPECT_TRUE (e.stateAButton.selected);
    EXPECT_FALSE (e.stateBButton.selected);
    EXPECT_TRUE (e.bypassButton.getClickingTogglesState());
    EXPECT_TRUE (e.advancedToggleButton.getClickingTogglesState());

    EXPECT_EQ (e.versionLabel.getText(), juce::String ("Kavro v") + KAVRO_VERSION_STRING);
    EXPECT_EQ (e.manualButton.getProperties()["role"].toString(), "manual");
    EXPECT_EQ (e.websiteButton.getProperties()["role"].toString(), "website");
    EXPECT_EQ (e.shortcutsButton.getProperties()["role"].toString(), "shortcut");
    EXPECT_EQ (e.manualButton.hoverColour, juce::Colour { 0xff4c4c4cu });
    EXPECT_EQ (e.hpfKnob.getProperties()["filterParam"].toString(), "inputHpf");
    EXPECT_EQ (e.lpfKnob.getProperties()["filterParam"].toString(), "inputLpf");
    EXPECT_FALSE (e.advancedPanel.isVisible());
    EXPECT_FALSE (e.extraOptionsPanel.isVisible());
    EXPECT_FALSE (e.infoPanel.isVisible());
}

// A click on a panel's background stays with the panel.
TEST_F (EditorControlsTest, PanelBackgroundTakesTheClick)
{
    auto& e = editor();
    showAdvancedPanel (e);
    // Both the panel's position and the point tested are in the editor's coordinates. Ten pixels
    // in from the corner has to be bare background, or a child would be found instead.
    EXPECT_EQ (e.getComponentAt (e.advancedPanel.getPosition() + juce::Point<int> (10, 10)), &e.advancedPanel);

    showInfoPanel (e);
    EXPECT_EQ (e.getComponentAt (e.infoPanel.getPosition() + juce::Point<int> (10, 10)), &e.infoPanel);
    // With the info panel open, a point beside it belongs to the dismiss layer and not to the
    // controls underneath.
    EXPECT_EQ (e.getComponentAt (juce::Point<int> (400, 420)), &e.infoPanelDismissLayer) << "outside the open info panel";
}
} // namespace
