// Typing a value in place, headless: the entry's callbacks driven directly.
#include "common/StubProcessor.h"
#include "common/ui/UiHarness.h"
#include "ui/InlineEditLabel.h"
#include "ui/InteractiveSlider.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
using namespace kavro::test::ui;

// A processor that only holds one parameter, to see what the host would see.
class OneParameterProcessor : public kavro::test::StubProcessor
{
public:
    OneParameterProcessor()
    {
        // The processor owns the parameter once it is added; the pointer is kept just for reading
        // and is valid as long as the processor.
        addParameter (parameter = new juce::AudioParameterFloat ("outGainDb", "Out", -24.0f, 24.0f, 0.0f));
    }

    juce::AudioParameterFloat* parameter = nullptr;
};

// Records what reaches the host: gesture begin and end and values, in order.
struct HostLog : juce::AudioProcessorListener
{
    // The host sees the value scaled to 0..1, not in the parameter's own units. Three decimals
    // keep the text stable enough to compare.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float value) override { events.add ("value " + juce::String (value, 3)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events.add ("begin"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events.add ("end"); }

    juce::StringArray events;
};

TEST (InlineEntry, ATypedValueReachesTheHostInsideAGesture)
{
    OneParameterProcessor processor;
    InteractiveSlider slider;
    // Takes the range of the parameter over to the slider, so typed numbers are read on the scale
    // from -24 to 24. Declared last of the three, it lets go of slider and parameter before they
    // are destroyed.
    juce::SliderParameterAttachment attachment (*processor.parameter, slider);
    HostLog host;
    processor.addListener (&host);

    slider.applyEnteredText ("12");
    // 12 on the scale from -24 to 24 is (12 + 24) / 48 = 0.75. The begin and end around it let a
    // host record the entry as one gesture.
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value 0.750", "end" }));

    host.events.clear();
    // A comma counts as the decimal point, so this is the value already set. Text that is no
    // number is dropped as well; neither may open even an empty gesture.
    slider.applyEnteredText ("12,0");
    slider.applyEnteredText ("abc");
    EXPECT_TRUE (host.events.isEmpty()) << "an unchanged value is not sent";
    // The log is destroyed before the processor, which would otherwise keep a pointer to it.
    processor.removeListener (&host);
}

TEST (InlineEntry, MinusZeroSetsPlusZero)
{
    InteractiveSlider slider;
    slider.setRange (-24.0, 24.0);
    // Moves away from zero first, so that the entry really has to change the value.
    slider.setValue (3.0);
    slider.applyEnteredText ("-0");
    EXPECT_EQ (slider.getValue(), 0.0);
    // -0.0 == 0.0 is true, so the comparison above can't tell them apart; the sign bit can.
    EXPECT_FALSE (std::signbit (slider.getValue()));
}

TEST (InlineEntry, TheSlidersDoubleClickOpensTheEntryInsteadOfResetting)
{
    InteractiveSlider slider;
    slider.setBounds (0, 0, 80, 80);
    slider.setRange (0.0, 10.0);
    slider.setValue (7.0);
    // Arms JUCE's own reset: if the double-click still reached it, the value would jump from 7 to
    // 1.
    slider.setDoubleClickReturnValue (true, 1.0);

    slider.mouseDoubleClick (mouseEvent (slider, { 40.0f, 40.0f }));
    EXPECT_EQ (slider.getValue(), 7.0);
    EXPECT_TRUE (slider.isInlineEditActive());
    slider.closeInlineEditors();
}

//==============================================================================
class FaderCapsule : public ::testing::Test
{
protected:
    FaderCapsule()
    {
        parent.setSize (200, 300);
        parent.addAndMakeVisible (slider);
        parent.addAndMakeVisible (label);
        slider.setBounds (0, 40, 60, 200);
        slider.setRange (-24.0, 24.0);
        label.setBounds (10, 250, 40, 20);
        label.setText ("OUT", juce::dontSendNotification);
        // The slider borrows the label to show its value. This is also what makes a double-click
        // open a capsule in the parent instead of an entry inside the slider, as on a knob.
        slider.valueLabel = &label;
        slider.valueLabelRestText = "OUT";
        slider.showValueOverlay = false;
    }

    // The returned pointer is good only until the closing fade ends, as the capsule then deletes
    // itself.
    InlineInputCapsule* open()
    {
        slider.mouseDoubleClick (mouseEvent (slider, { 30.0f, 100.0f }));
        return slider.getCapsule();
    }

    void tickCapsule (juce::uint32 ms)
    {
        clock.advance (ms);
        // Asks the slider for the capsule at each tick, since the tick before may have deleted it.
        if (auto* capsule = slider.getCapsule())
            capsule->timerCallback();
    }

    ManualClock clock;
    juce::Component parent;
    juce::Label label;   // outlives the slider that shows on it
    InteractiveSlider slider;
};

TEST_F (FaderCapsule, OpensCentredOnTheLabelAndFadesIn)
{
    auto* capsule = open();
    ASSERT_NE (capsule, nullptr);
    EXPECT_EQ (capsule->getParentComponent(), &parent);
    // The label's centre is (10 + 20, 250 + 10) = (30, 260), and the capsule is 64 by 32 around
    // it. Its left edge lands at -2, outside the parent, and is not pushed back in. The editor
    // leaves 8 pixels free at the sides and 2 above and below.
    EXPECT_EQ (capsule->getBounds(), juce::Rectangle<int> (30 - 32, 260 - 16, 64, 32));
    EXPECT_EQ (capsule->getEditor().getBounds(), juce::Rectangle<int> (8, 2, 48, 28));
    EXPECT_EQ (capsule->getState(), InlineInputCapsule::fadingIn);
    // The label is hidden through its alpha, because setVisible would break the check that it
    // stays visible.
    EXPECT_EQ (label.getAlpha(), 0.0f);
    EXPECT_TRUE (label.isVisible()) << "the label keeps its place";
    EXPECT_TRUE (slider.isInlineEditActive());

    tickCapsule (25);
    // 25 of 50 ms is half the fade. JUCE keeps a component's alpha in 8 bits, so the value may be
    // off by one step of 1/255.
    EXPECT_NEAR (capsule->getAlpha(), 0.5f, 1.0f / 255.0f);
    tickCapsule (25);
    EXPECT_EQ (capsule->getAlpha(), 1.0f);
    EXPECT_EQ (capsule->getState(), InlineInputCapsule::shown);
    slider.closeInlineEditors();
}

TEST_F (FaderCapsule, CommitAppliesFadesOutOnceAndDeletesItself)
{
    auto* capsule = open();
    tickCapsule (50);
    int closed = 0;
    // The slider has put its own handler here. The test's handler has to call it too, or the
    // slider would miss the end of the capsule.
    const auto chained = capsule->onClosed;
    capsule->onClosed = [&] { ++closed; chained(); };

    capsule->getEditor().setText (" 6,5 ", false);
    // The first commit decides. The second commit and the cancel find the capsule closing and must
    // change nothing, which the single close counted below confirms.
    capsule->commit();
    capsule->commit();
    capsule->cancel();
    // The spaces are cut off and the comma read as a decimal point; the label then shows two
    // decimals.
    EXPECT_EQ (slider.getValue(), 6.5);
    EXPECT_EQ (capsule->getState(), InlineInputCapsule::closing);
    EXPECT_FALSE (slider.isInlineEditActive());
    EXPECT_EQ (slider.getLabelPhase(), 2) << "the value fades in on the label";
    EXPECT_EQ (label.getText(), "6.50");

    slider.mouseDoubleClick (mouseEvent (slider, { 30.0f, 100.0f }));
    EXPECT_EQ (slider.getCapsule(), capsule) << "a double-click during the fade-out does nothing";

    tickCapsule (25);
    EXPECT_NEAR (capsule->getAlpha(), 0.5f, 1.0f / 255.0f);
    // The second half of the fade-out deletes the capsule inside its own timer callback, so the
    // local pointer must not be used from here on.
    tickCapsule (25);
    EXPECT_EQ (closed, 1);
    EXPECT_EQ (slider.getCapsule(), nullptr) << "deleted, and the slider's pointer with it";
    // Just the slider and the label are left in the parent.
    EXPECT_EQ (parent.getNumChildComponents(), 2);
}

TEST_F (FaderCapsule, CancelRestoresTheCaptionAndLeavesTheValue)
{
    slider.setValue (2.0);
    auto* capsule = open();
    capsule->getEditor().setText ("9", false);
    capsule->cancel();
    // The same rule the other way round: a commit after a cancel must not bring the typed 9 in.
    capsule->commit();
    EXPECT_EQ (slider.getValue(), 2.0);
    EXPECT_EQ (label.getText(), "OUT");
    EXPECT_EQ (slider.getLabelPhase(), 6);

    clock.advance (25);
    // The caption's fade is run by the slider's timer and the capsule's by its own, so the two are
    // ticked separately.
    slider.timerCallback();
    EXPECT_NEAR (label.getAlpha(), 0.5f, 1.0f / 255.0f);
    tickCapsule (50);
    EXPECT_EQ (slider.getCapsule(), nullptr);
}

TEST_F (FaderCapsule, AClickOutsideCancelsAndOneInsideDoesNot)
{
    auto* capsule = open();
    capsule->getEditor().setText ("9", false);
    capsule->mouseDown (mouseEvent (*capsule, { 10.0f, 10.0f }, leftButton()));
    EXPECT_EQ (capsule->getState(), InlineInputCapsule::fadingIn);
    // The position is relative to the capsule, which is 64 wide: x 10 is inside, x 100 is past its
    // right edge.
    capsule->mouseDown (mouseEvent (*capsule, { 100.0f, 10.0f }, leftButton()));
    EXPECT_EQ (capsule->getState(), InlineInputCapsule::closing);
    EXPECT_EQ (slider.getValue(), 0.0);
    tickCapsule (50);
}

TEST_F (FaderCapsule, CloseInlineEditorsDeletesItCallingNothing)
{
    auto* capsule = open();
    int calls = 0;
    // Replaces the slider's handlers completely. The caption still comes back below, so
    // closeInlineEditors must restore it by itself and not through these calls.
    capsule->onCommit = [&] (const juce::String&) { ++calls; };
    capsule->onCancel = [&] { ++calls; };
    capsule->onClosed = [&] { ++calls; };

    slider.closeInlineEditors();
    EXPECT_EQ (slider.getCapsule(), nullptr);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (label.getText(), "OUT");
    EXPECT_EQ (label.getAlpha(), 1.0f);
    EXPECT_FALSE (slider.isInlineEditActive());
}

//==============================================================================
class KnobEntry : public ::testing::Test
{
protected:
    KnobEntry()
    {
        slider.setBounds (0, 0, 80, 80);
        slider.setRange (-24.0, 24.0);
        slider.setValue (5.0);
        slider.valueFontHeight = 21.0f;
    }

    // Finds the open entry among the slider's children by its type, or gives null when none is
    // open.
    InteractiveSlider::InlineEditLabel* entry()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<InteractiveSlider::InlineEditLabel*> (child))
                return label;
        return nullptr;
    }

    ManualClock clock;
    InteractiveSlider slider;
};

TEST_F (KnobEntry, OpensATransparentLabelAcrossTheMiddle)
{
    slider.mouseDoubleClick (mouseEvent (slider, { 40.0f, 40.0f }));
    auto* label = entry();
    ASSERT_NE (label, nullptr);
    // The entry is as wide as the knob. Its 23 pixels of height leave 57 of the 80, so it starts
    // at 28, half of that rounded down.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 28, 80, 23));
    EXPECT_TRUE (label->isBeingEdited());
    EXPECT_EQ (slider.getOverlayAlpha(), 0.0f);
    // The editor opens empty and not with the present value of 5.
    EXPECT_EQ (label->getCurrentTextEditor()->getText(), "");

    slider.mouseDoubleClick (mouseEvent (slider, { 40.0f, 40.0f }));
    EXPECT_EQ (slider.getNumChildComponents(), 1) << "one entry at a time";
    slider.closeInlineEditors();
    EXPECT_EQ (entry(), nullptr);
}

TEST_F (KnobEntry, ReturnAppliesAndShowsTheValue)
{
    slider.mouseDoubleClick (mouseEvent (slider, { 40.0f, 40.0f }));
    // A SafePointer turns null when its component is deleted, so the last check can ask about the
    // label without touching freed memory.
    juce::Component::SafePointer<juce::Component> label (entry());
    entry()->getCurrentTextEditor()->setText ("-0", false);
    entry()->getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (20);   // a text editor posts its Return

    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_FALSE (std::signbit (slider.getValue()));
    EXPECT_EQ (slider.getOverlayAlpha(), 1.0f);
    // The slider's timer now runs once for the hold time, during which the value stays fully
    // visible.
    EXPECT_EQ (slider.getTimerInterval(), InteractiveSlider::overlayHoldMs);
    EXPECT_EQ (label, nullptr) << "deleted on a later pass of the message loop";
}

TEST (DeferredInlineEditors, DeleteOnTheNextPassWithoutCallingBack)
{
    QorUI::DeferredInlineEditors editors;
    int hides = 0;
    auto label = std::make_unique<juce::Label>();
    label->onEditorHide = [&] { ++hides; };
    juce::Component::SafePointer<juce::Label> watched (label.get());

    // The list takes ownership here but keeps the label alive, so a label can be handed over from
    // within its own callback.
    editors.add (std::move (label));
    EXPECT_NE (watched, nullptr) << "never inside the caller's callback";
    EXPECT_EQ (editors.getNumPending(), 1);
    pumpMessages (20);
    EXPECT_EQ (watched, nullptr);
    EXPECT_EQ (editors.getNumPending(), 0);
    EXPECT_EQ (hides, 0);
}

TEST_F (KnobEntry, EscapeDiscards)
{
    slider.mouseDoubleClick (mouseEvent (slider, { 40.0f, 40.0f }));
    entry()->getCurrentTextEditor()->setText ("12", false);
    entry()->getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (20);
    EXPECT_EQ (slider.getValue(), 5.0);
    EXPECT_FALSE (slider.isInlineEditActive());
    // Another turn of the message loop, so that the discarded entry can be deleted before the
    // fixture ends.
    pumpMessages (20);
}
} // namespace
