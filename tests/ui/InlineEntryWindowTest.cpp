// Typing values in place on a real window: keys, focus and clicks go the whole JUCE way.
#include "common/ui/UiHarness.h"
#include "ui/InlineEditLabel.h"
#include "ui/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace kavro::test::ui;

class InlineEntryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";

        root.setBounds (0, 0, 300, 300);
        for (auto* slider : { &fader, &knob })
        {
            slider->setRange (-24.0, 24.0);
            slider->setValue (5.0, juce::dontSendNotification);
            // Without this, a click on the fader's track would move its value to the mouse, and
            // the checks for an unchanged 5 would fail.
            slider->setSliderSnapsToMousePosition (false);
            root.addAndMakeVisible (*slider);
        }
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setBounds (0, 0, 60, 200);
        caption.setBounds (0, 210, 60, 30);
        caption.setText ("OUT", juce::dontSendNotification);
        fader.valueLabel = &caption;
        fader.valueLabelRestText = "OUT";
        fader.showValueOverlay = false;
        root.addAndMakeVisible (caption);

        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setBounds (100, 0, 80, 80);
        other.setBounds (200, 200, 80, 40);
        root.addAndMakeVisible (other);

        // Opened last, when the children are in place, and closed first in TearDown while they
        // still exist.
        window = std::make_unique<DesktopWindow> (root);
    }

    void TearDown() override
    {
        window.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    void doubleClick (juce::Point<float> at)
    {
        // Two full clicks at one spot: JUCE itself has to recognise them as a double-click, unlike
        // in the headless tests, which call mouseDoubleClick.
        window->click (at);
        window->click (at);
        pumpMessages (20);
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            window->keyPress (juce::KeyPress (0, 0, c));
    }

    void press (int keyCode)
    {
        window->keyPress (juce::KeyPress (keyCode));
        pumpMessages (30);   // a text editor posts Return, Escape and focus loss
    }

    InlineInputCapsule* openCapsule()
    {
        doubleClick ({ 30.0f, 100.0f });
        return fader.getCapsule();
    }

    // Counts the capsule's cancels and closes on top of what the slider does with them.
    void countCalls (InlineInputCapsule& capsule)
    {
        // Copies the slider's handlers before replacing them, so the new ones can count and then
        // pass the call on.
        const auto cancel = capsule.onCancel;
        const auto closed = capsule.onClosed;
        capsule.onCancel = [this, cancel] { ++cancels; cancel(); };
        capsule.onClosed = [this, closed] { ++closes; closed(); };
    }

    void waitUntilClosed()
    {
        // Waits for at most 50 rounds and then returns without complaint, so a test that needs the
        // capsule gone has to check it afterwards.
        for (int i = 0; i < 50 && fader.getCapsule() != nullptr; ++i)
            pumpMessages (20);
    }

    InteractiveSlider::InlineEditLabel* knobEntry()
    {
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<InteractiveSlider::InlineEditLabel*> (child))
                return label;
        return nullptr;
    }

    // The children are declared after the root and so destroyed before it; a juce::Component takes
    // itself out of its parent when it goes.
    juce::Component root;
    juce::Label caption;   // outlives the fader that shows on it
    InteractiveSlider fader, knob;
    juce::TextButton other { "other" };
    std::unique_ptr<DesktopWindow> window;
    int cancels = 0, closes = 0;
};

TEST_F (InlineEntryWindow, CapsuleReturnAppliesTheTypedValue)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    // The entry must hold the focus without a further click, or the typed keys would go elsewhere.
    EXPECT_TRUE (capsule->getEditor().hasKeyboardFocus (false));

    type ("-7,25");
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (fader.getValue(), -7.25);
    // The caption takes over the applied value, with the comma turned into a point.
    EXPECT_EQ (caption.getText(), "-7.25");
    waitUntilClosed();
    EXPECT_EQ (fader.getCapsule(), nullptr) << "the capsule deleted itself";
}

TEST_F (InlineEntryWindow, CapsuleEscapeCancelsOnce)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    countCalls (*capsule);
    type ("12");
    press (juce::KeyPress::escapeKey);
    waitUntilClosed();
    EXPECT_EQ (fader.getValue(), 5.0);
    // Losing the focus cancels as well, so a key press that also costs the editor its focus could
    // report twice. One cancel and one close show that the first one settles it.
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (fader.getCapsule(), nullptr);
}

TEST_F (InlineEntryWindow, CapsuleFocusLossCancelsOnce)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    countCalls (*capsule);
    type ("12");
    // No key and no click here: the focus alone moves to the other button, and the editor reports
    // its loss through a posted message.
    other.grabKeyboardFocus();
    pumpMessages (30);
    waitUntilClosed();
    EXPECT_EQ (fader.getValue(), 5.0);
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (closes, 1);
}

TEST_F (InlineEntryWindow, CapsuleClickOutsideCancelsOnce)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    countCalls (*capsule);
    type ("12");
    // An empty spot of the root: the fader ends at x 60, the knob at 180, and the other button
    // starts at y 200. The click could cancel both as a press outside and as a loss of focus, yet
    // just one may count.
    window->click ({ 250.0f, 100.0f });
    pumpMessages (30);
    waitUntilClosed();
    EXPECT_EQ (fader.getValue(), 5.0);
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (closes, 1);
}

TEST_F (InlineEntryWindow, DoubleClickDuringTheFadeOutDoesNothing)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    press (juce::KeyPress::escapeKey);
    // Checks that the capsule still exists before the next line reads its state; the pointer would
    // dangle once the fade-out is over.
    ASSERT_EQ (fader.getCapsule(), capsule);
    ASSERT_EQ (capsule->getState(), InlineInputCapsule::closing);

    window->click ({ 30.0f, 100.0f });
    window->click ({ 30.0f, 100.0f });
    // The fade runs in real time and may end during the clicks, so a null pointer is fine too. A
    // capsule at another address would mean that a new entry was opened. Only the addresses are
    // compared, as the old one may be deleted.
    EXPECT_TRUE (fader.getCapsule() == capsule || fader.getCapsule() == nullptr);
    EXPECT_FALSE (fader.isInlineEditActive());
    waitUntilClosed();
}

TEST_F (InlineEntryWindow, CloseInlineEditorsCallsNothing)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    type ("3");
    fader.closeInlineEditors();
    EXPECT_EQ (fader.getCapsule(), nullptr);

    // (140, 40) is the middle of the knob, which starts at x 100 and is 80 wide.
    doubleClick ({ 140.0f, 40.0f });
    ASSERT_NE (knobEntry(), nullptr);
    type ("3");
    knob.closeInlineEditors();
    EXPECT_EQ (knobEntry(), nullptr);
    // Messages the editors posted before they went may still arrive; they must not apply the typed
    // 3 after all.
    pumpMessages (50);
    EXPECT_EQ (fader.getValue(), 5.0);
    EXPECT_EQ (knob.getValue(), 5.0);
    EXPECT_EQ (caption.getText(), "OUT");
}

TEST_F (InlineEntryWindow, KnobReturnApplies)
{
    doubleClick ({ 140.0f, 40.0f });
    ASSERT_NE (knobEntry(), nullptr);
    type ("-0");
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_FALSE (std::signbit (knob.getValue())) << "minus zero sets plus zero";
    // The overlay is back at full strength to show the new value where the entry was.
    EXPECT_EQ (knob.getOverlayAlpha(), 1.0f);
    EXPECT_EQ (knobEntry(), nullptr);
}

TEST_F (InlineEntryWindow, KnobClickElsewhereDiscards)
{
    doubleClick ({ 140.0f, 40.0f });
    ASSERT_NE (knobEntry(), nullptr);
    type ("9");
    window->click ({ 250.0f, 100.0f });
    pumpMessages (30);
    EXPECT_EQ (knob.getValue(), 5.0);
    // Leaving the knob's entry by a click drops it like Escape: the typed 9 is gone and the value
    // stays.
    EXPECT_EQ (knobEntry(), nullptr);
    EXPECT_FALSE (knob.isInlineEditActive());
}
} // namespace
