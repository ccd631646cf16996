// InteractiveSlider's readouts, stepped on the manual clock by calling its timer by hand.
#include "common/ui/UiHarness.h"
#include "ui/InteractiveSlider.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

enum class Event
{
    press,
    release,
    tick
};

struct Step
{
    Event event;
    juce::uint32 afterMs;     // clock advance before the event
    // As the rows below show: 0 is the caption at rest, 1 the caption fading out, 2 the value
    // fading in, 3 the value while pressed, 4 the hold after release, 5 the value fading out, 6
    // the caption fading in.
    int phase;
    float labelAlpha;
    float overlayAlpha;
    const char* labelText;
};

class FaderReadout : public ::testing::Test
{
protected:
    FaderReadout()
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
        // With snapping on, a press in the middle of the track would move the value away from 1.5,
        // and the rows expect "1.50" throughout.
        slider.setSliderSnapsToMousePosition (false);
        slider.setRange (-24.0, 24.0);
        slider.setValue (1.5, juce::dontSendNotification);
        slider.setBounds (0, 0, 60, 200);
        label.setText ("IN", juce::dontSendNotification);
        slider.valueLabel = &label;
        slider.valueLabelRestText = "IN";
        // The flag does not stop the overlay's alpha from being worked out, so the rows can still
        // check it here.
        slider.showValueOverlay = false;
    }

    // Plays the rows in order on one slider, so each row starts from the state the row before left
    // behind. The row number in the messages counts from 0.
    void run (std::initializer_list<Step> steps)
    {
        int row = 0;
        for (const auto& s : steps)
        {
            // The clock moves first, so the handler called below already sees the new time.
            clock.advance (s.afterMs);
            const auto e = mouseEvent (slider, { 30.0f, 100.0f }, s.event == Event::release ? juce::ModifierKeys() : leftButton());

            if (s.event == Event::press)
                slider.mouseDown (e);
            else if (s.event == Event::release)
                slider.mouseUp (e);
            else
                slider.timerCallback();

            EXPECT_EQ (slider.getLabelPhase(), s.phase) << "row " << row;
            // A component keeps its alpha in 8 bits, so half a fade reads back as 128/255, not
            // 0.5. The tolerance is half of one such step; the overlay's alpha is a plain float
            // and gets a tighter one.
            EXPECT_NEAR (label.getAlpha(), s.labelAlpha, 0.5f / 255.0f) << "row " << row;
            EXPECT_NEAR (slider.getOverlayAlpha(), s.overlayAlpha, 1.0e-4f) << "row " << row;
            EXPECT_EQ (label.getText(), s.labelText) << "row " << row;
            ++row;
        }
    }

    // Members are destroyed in reverse order: the slider goes before the label it points to, and
    // both go before the clock.
    ManualClock clock;
    juce::Label label;
    InteractiveSlider slider;
};

// Short names for the tables. Inside KnobReadout tests, press() and release() are the fixture's
// methods, which hide these constants.
constexpr auto press = Event::press, release = Event::release, tick = Event::tick;

// The full cycle: 100 ms of caption fading out, the text swapped at alpha 0, 50 ms of value fading
// in, then no change while pressed, even after 5000 ms. The release starts a hold of 2500 ms,
// still running at 2499, and the same two fades lead back to phase 0.
TEST_F (FaderReadout, CaptionFadesToTheValueAndBack)
{
    run ({
        { press,      0, 1, 1.0f,          0.0f, "IN" },
        { tick,      50, 1, 128.f / 255.f, 0.0f, "IN" },
        { tick,      50, 2, 0.0f,          0.0f, "1.50" },
        { tick,      25, 2, 128.f / 255.f, 0.5f, "1.50" },
        { tick,      25, 3, 1.0f,          1.0f, "1.50" },
        { tick,    5000, 3, 1.0f,          1.0f, "1.50" },
        { release,   10, 4, 1.0f,          1.0f, "1.50" },
        { tick,    2499, 4, 1.0f,          1.0f, "1.50" },
        { tick,       1, 5, 1.0f,          1.0f, "1.50" },
        { tick,      50, 5, 128.f / 255.f, 0.5f, "1.50" },
        { tick,      50, 6, 0.0f,          0.0f, "IN" },
        { tick,      25, 6, 128.f / 255.f, 0.0f, "IN" },
        { tick,      25, 0, 1.0f,          0.0f, "IN" },
    });
    EXPECT_FALSE (slider.isTimerRunning());
}

// A release during phase 1 does not cut the fades short. The value is fully shown at 20 + 80 + 50
// = 150 ms, goes straight to phase 4 because the button is up, and holds until 2650 ms, so the
// hold counts from the end of the fade-in.
TEST_F (FaderReadout, QuickClickStillShowsTheValueForTheWholeHold)
{
    run ({
        { press,      0, 1, 1.0f, 0.0f, "IN" },
        { release,   20, 1, 1.0f, 0.0f, "IN" },
        { tick,      80, 2, 0.0f, 0.0f, "1.50" },
        { tick,      50, 4, 1.0f, 1.0f, "1.50" },
        { tick,    2499, 4, 1.0f, 1.0f, "1.50" },
        { tick,       1, 5, 1.0f, 1.0f, "1.50" },
    });
}

// A second press while the value is held keeps it showing for as long as the mouse is down,
// and the hold counts from the release.
TEST_F (FaderReadout, LongSecondDragKeepsTheValueUntilTheHoldAfterItsRelease)
{
    // The first hold starts at 150 ms and would end at 2650. The press at 1160 goes to phase 3
    // without a new fade, and the release at 5170 starts a fresh hold that ends at 7670.
    run ({
        { press,      0, 1, 1.0f, 0.0f, "IN" },
        { tick,     100, 2, 0.0f, 0.0f, "1.50" },
        { release,   10, 2, 0.0f, 0.0f, "1.50" },
        { tick,      40, 4, 1.0f, 1.0f, "1.50" },
        { tick,    1000, 4, 1.0f, 1.0f, "1.50" },
        { press,     10, 3, 1.0f, 1.0f, "1.50" },
        { tick,    4000, 3, 1.0f, 1.0f, "1.50" },
        { release,   10, 4, 1.0f, 1.0f, "1.50" },
        { tick,    2499, 4, 1.0f, 1.0f, "1.50" },
        { tick,       1, 5, 1.0f, 1.0f, "1.50" },
    });
}

// Unlike a press in phase 4, one in phase 5 does not return to the value: the caption is back at
// full alpha at once and phase 1 begins anew.
TEST_F (FaderReadout, PressDuringTheFadeBackStartsAgainFromTheCaption)
{
    run ({
        { press,      0, 1, 1.0f, 0.0f, "IN" },
        { tick,     100, 2, 0.0f, 0.0f, "1.50" },
        { release,    0, 2, 0.0f, 0.0f, "1.50" },
        { tick,      50, 4, 1.0f, 1.0f, "1.50" },
        { tick,    2500, 5, 1.0f, 1.0f, "1.50" },
        { tick,      50, 5, 128.f / 255.f, 0.5f, "1.50" },
        { press,     10, 1, 1.0f, 0.0f, "IN" },
    });
}

TEST_F (FaderReadout, LabelFollowsTheValueOnlyWhileShown)
{
    run ({ { press, 0, 1, 1.0f, 0.0f, "IN" }, { tick, 100, 2, 0.0f, 0.0f, "1.50" }, { tick, 50, 3, 1.0f, 1.0f, "1.50" } });
    // Sent synchronously, so the label has its new text before the next line reads it.
    slider.setValue (-3.0, juce::sendNotificationSync);
    EXPECT_EQ (label.getText(), "-3.00") << "host automation while shown";

    // Brings the caption back without a release, a hold or the closing fades.
    slider.closeInlineEditors();
    slider.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (label.getText(), "IN") << "at rest the caption stays";
}

TEST_F (FaderReadout, ShiftSelectsTheFineDragOnEveryEvent)
{
    const auto shifted = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    slider.mouseDown (mouseEvent (slider, { 30.0f, 100.0f }, leftButton()));
    EXPECT_EQ (slider.getMouseDragSensitivity(), InteractiveSlider::normalDragPixels);
    // The sensitivity is chosen again from the modifiers of each event, so Shift can be pressed or
    // let go in the middle of a drag.
    slider.mouseDrag (mouseEvent (slider, { 30.0f, 99.0f }, shifted, true));
    EXPECT_EQ (slider.getMouseDragSensitivity(), InteractiveSlider::fineDragPixels);
    slider.mouseDrag (mouseEvent (slider, { 30.0f, 98.0f }, leftButton(), true));
    EXPECT_EQ (slider.getMouseDragSensitivity(), InteractiveSlider::normalDragPixels);
    slider.mouseUp (mouseEvent (slider, { 30.0f, 98.0f }));
}

//==============================================================================
class KnobReadout : public ::testing::Test
{
protected:
    // No value label is attached here, so the overlay is the sole readout and appears at once
    // instead of after a caption fade.
    KnobReadout()
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setRange (0.0, 100.0);
        slider.setValue (42.0, juce::dontSendNotification);
        slider.setBounds (0, 0, 80, 80);
    }

    void press() { slider.mouseDown (mouseEvent (slider, { 40.0f, 40.0f }, leftButton())); }
    void release() { slider.mouseUp (mouseEvent (slider, { 40.0f, 40.0f })); }
    void tickAfter (juce::uint32 ms) { clock.advance (ms); slider.timerCallback(); }

    ManualClock clock;
    InteractiveSlider slider;
};

// While pressed nothing changes, so no timer runs. The release starts one long interval for the
// hold, and its end switches to short ones for a linear fade of 500 ms: 125 ms gives 1 - 125/500 =
// 0.75, 375 ms gives 0.25.
TEST_F (KnobReadout, ShownWhileHeldThenHeldAndFadedLinearly)
{
    EXPECT_EQ (slider.getOverlayAlpha(), 0.0f);
    press();
    EXPECT_EQ (slider.getOverlayAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());

    release();
    EXPECT_EQ (slider.getOverlayAlpha(), 1.0f);
    EXPECT_EQ (slider.getTimerInterval(), InteractiveSlider::overlayHoldMs);

    tickAfter (2500);   // the end of the hold starts the fade
    EXPECT_EQ (slider.getOverlayAlpha(), 1.0f);
    EXPECT_EQ (slider.getTimerInterval(), InteractiveSlider::overlayFadeTimerMs);

    tickAfter (125);
    EXPECT_FLOAT_EQ (slider.getOverlayAlpha(), 0.75f);
    tickAfter (250);
    EXPECT_FLOAT_EQ (slider.getOverlayAlpha(), 0.25f);
    tickAfter (125);
    EXPECT_EQ (slider.getOverlayAlpha(), 0.0f);
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (KnobReadout, PressDuringTheFadeShowsTheValueAtOnce)
{
    press();
    release();
    tickAfter (2500);
    tickAfter (250);
    ASSERT_FLOAT_EQ (slider.getOverlayAlpha(), 0.5f);

    press();
    EXPECT_EQ (slider.getOverlayAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());
    release();
    EXPECT_EQ (slider.getTimerInterval(), InteractiveSlider::overlayHoldMs) << "a new hold, then a new fade";
}

TEST_F (KnobReadout, PaintsTheValueOverTheKnobOnlyWhileShown)
{
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    const auto hidden = snapshot (slider);
    // Proves that the knob itself has no pure white, so white pixels counted later belong to the
    // value text.
    EXPECT_EQ (countPixels (hidden, juce::Colours::white), 0);

    press();
    const auto shown = snapshot (slider);
    keepSnapshot (shown, "knob-readout");
    EXPECT_GT (countPixels (shown, juce::Colours::white), 20);
    EXPECT_EQ (countPixels (shown, juce::Colours::white, { 0, 0, 80, 20 }), 0) << "centred in a band of the font's height";

    // The knob is still pressed, so what hides the text here is the flag, not the overlay's alpha.
    slider.showValueOverlay = false;
    EXPECT_EQ (countPixels (snapshot (slider), juce::Colours::white), 0);
    release();
}
} // namespace
