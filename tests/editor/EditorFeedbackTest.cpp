/*
 * Changes parameters, slots, options and restored state on the processor's side and checks that
 * the open editor follows with its bypass veil, grit artwork, text colours and button texts. A
 * test makes its change, lets the editor catch up by calling an update directly or by pumping
 * messages, and then reads the components. Fades are stepped by calling timerCallback by hand,
 * with a manual clock for the grit artwork, so no test waits for a real animation. What the editor
 * should already show when it opens has to be set before open() is called.
 */
#include "EditorScenes.h"
#include "common/ui/UiHarness.h"
#include "dialogs/DialogFactory.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Editor = KavroAudioProcessorEditor;

// Leaves the opening to each test, because several of them need the processor in a certain state
// first.
class EditorFeedbackTest : public ::testing::Test
{
protected:
    // Must be called before runVeil, which uses the scene's editor.
    Editor& open() { return scene.open(); }

    // As the host's audio thread does during automation.
    void automate (const char* id, float value)
    {
        // Joined at once, so the write is finished when automate returns. The editor's components
        // still show the old state until an update runs on the message thread.
        std::thread host ([this, id, value] { setParameter (scene.processor, id, value); });
        host.join();
    }

    // Lets the editor's poller and the processor's change message run.
    static void poll() { pumpMessages (60); }

    // Steps the veil by hand and stops early once its timer has stopped, so ticks is an upper
    // limit. The clock isn't moved here: the ticks alone carry this fade.
    void runVeil (int ticks)
    {
        for (int i = 0; i < ticks && scene.editor->bypassOverlay.isTimerRunning(); ++i)
            scene.editor->bypassOverlay.timerCallback();
    }

    // Declared before the scene, so it is there before the editor is built and outlives it.
    ManualClock clock;
    OpenEditor scene;
};

// The update goes by the value it finds when it runs, not by each change. On and off before one
// update therefore leaves nothing to fade.
TEST_F (EditorFeedbackTest, BypassOnAndOffWithinOnePollShowsNoFade)
{
    auto& e = open();
    setParameter (scene.processor, ParamIds::bypassOn, 1.0f);
    setParameter (scene.processor, ParamIds::bypassOn, 0.0f);
    // Called directly in place of waiting for the message loop, so exactly one update sees both
    // changes.
    e.handleAsyncUpdate();

    EXPECT_FALSE (e.bypassOverlay.isVisible());
    EXPECT_FALSE (e.bypassOverlay.isTimerRunning());
}

TEST_F (EditorFeedbackTest, BypassFadesTheVeilInAndOut)
{
    auto& e = open();
    automate (ParamIds::bypassOn, 1.0f);
    e.handleAsyncUpdate();
    EXPECT_TRUE (e.bypassOverlay.isVisible());
    // Mode 1 keeps the overlay at its peak after fading in; the click flash uses 0 and fades out
    // again.
    EXPECT_EQ (e.bypassOverlay.holdMode, 1);
    runVeil (20);
    // The peak is reached in steps, hence the small tolerance.
    EXPECT_NEAR (e.bypassOverlay.getAlpha(), 0.8f, 0.01f);
    EXPECT_FALSE (e.bypassOverlay.isTimerRunning()) << "it stays at its peak";

    automate (ParamIds::bypassOn, 0.0f);
    e.handleAsyncUpdate();
    // Leaving bypass starts a fade and doesn't hide the veil at once; only the ticks below make it
    // invisible.
    EXPECT_TRUE (e.bypassOverlay.fadingOut);
    runVeil (20);
    EXPECT_FALSE (e.bypassOverlay.isVisible());
}

// An editor opened on a bypassed processor shows the finished veil with no timer running, since
// nothing was switched while it was open.
TEST_F (EditorFeedbackTest, BypassOnAtOpenDarkensAtOnce)
{
    setParameter (scene.processor, ParamIds::bypassOn, 1.0f);
    auto& e = open();
    EXPECT_TRUE (e.bypassOverlay.isVisible());
    EXPECT_FLOAT_EQ (e.bypassOverlay.getAlpha(), 0.8f);
    EXPECT_FALSE (e.bypassOverlay.isTimerRunning());
    EXPECT_TRUE (e.bypassButton.getToggleState());
}

// The parameter changes on a second thread, while colours and fade start only once messages have
// run on this one.
TEST_F (EditorFeedbackTest, GritFromAnotherThreadFadesAndRecolours)
{
    auto& e = open();
    automate (ParamIds::grit, 1.0f);
    poll();
    EXPECT_TRUE (e.gritBackground->isTimerRunning());
    EXPECT_EQ (e.gritBackground->fadeTo, 1.0f);
    EXPECT_EQ (e.inLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (e.outGainSlider.findColour (juce::Slider::textBoxTextColourId), juce::Colours::white);
    // The ceiling slider gets its own colour, so turning all text white would fail here.
    EXPECT_EQ (e.clampCeilSlider.findColour (juce::Slider::textBoxTextColourId), juce::Colour { 0xffea7993u });

    // Moves the clock by 250, enough for the whole fade, so a single tick ends exactly on 1.0.
    clock.advance (250);
    e.gritBackground->timerCallback();
    EXPECT_EQ (e.gritBackground->overlayOpacity, 1.0f);

    automate (ParamIds::grit, 0.0f);
    poll();
    EXPECT_EQ (e.inLabel.findColour (juce::Label::textColourId), juce::Colour { 0xff2d2d2du });
    // Only the target is checked: the fade back has started but no time has passed on the clock.
    EXPECT_EQ (e.gritBackground->fadeTo, 0.0f);
}

TEST_F (EditorFeedbackTest, GritOnAtOpenShowsTheArtAtOnce)
{
    setParameter (scene.processor, ParamIds::grit, 1.0f);
    auto& e = open();
    EXPECT_EQ (e.gritBackground->overlayOpacity, 1.0f);
    EXPECT_FALSE (e.gritBackground->isTimerRunning());
    EXPECT_EQ (e.inLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (e.outLabel.findColour (juce::Label::textColourId), juce::Colours::white);
}

// The texts of the three choice buttons, kept together so that one call can check them.
struct Choices
{
    juce::String mode, limiter, link;
};

Choices shown (Editor& e)
{
    return { e.modeButton.getButtonText(), e.safeLimiterButton.getButtonText(), e.clampLinkButton.getButtonText() };
}

// Compares field by field, so a failure names the button that is wrong.
void expectShown (Editor& e, const Choices& expected)
{
    const auto actual = shown (e);
    EXPECT_EQ (actual.mode, expected.mode);
    EXPECT_EQ (actual.limiter, expected.limiter);
    EXPECT_EQ (actual.link, expected.link);
}

TEST_F (EditorFeedbackTest, ChoiceButtonsFollowAutomation)
{
    auto& e = open();
    // These are the defaults. They differ from all three texts expected below, so a button that
    // didn't update can't pass.
    expectShown (e, { "MODERN", "SAFE", "STEREO" });

    automate (ParamIds::mode, 1.0f);
    automate (ParamIds::safeLimiterMode, 2.0f);
    automate (ParamIds::clampLinkMode, 1.0f);
    poll();
    expectShown (e, { "VINTAGE", "AGGRO", "DUAL MONO" });
    // VINTAGE changes the text without lighting the button, while DUAL MONO lights the link
    // button.
    EXPECT_FALSE (e.modeButton.getToggleState());
    EXPECT_TRUE (e.clampLinkButton.getToggleState());
    EXPECT_EQ (e.safeLimiterButton.customBackground, juce::Colours::white);
    EXPECT_EQ (e.safeLimiterButton.customText, juce::Colour { 0xffea7993u });

    automate (ParamIds::safeLimiterMode, 0.0f);
    poll();
    EXPECT_EQ (e.safeLimiterButton.getButtonText(), "OFF");
}

// Slot switches and restores change many parameters together without a click, and the buttons must
// follow both.
TEST_F (EditorFeedbackTest, ChoiceButtonsFollowASlotSwitchAndARestore)
{
    auto& e = open();
    setParameter (scene.processor, ParamIds::mode, 1.0f);
    setParameter (scene.processor, ParamIds::safeLimiterMode, 0.0f);
    setParameter (scene.processor, ParamIds::clampLinkMode, 1.0f);
    poll();
    expectShown (e, { "VINTAGE", "OFF", "DUAL MONO" });

    // Saved while A is active and holds the changed values, so the blob carries both.
    juce::MemoryBlock vintageInA;
    scene.processor.getStateInformation (vintageInA);

    scene.processor.selectSlotB();
    poll();
    // B still holds the defaults, because the changes above went to A only.
    expectShown (e, { "MODERN", "SAFE", "STEREO" });

    scene.processor.setStateInformation (vintageInA.getData(), (int) vintageInA.getSize());
    poll();
    expectShown (e, { "VINTAGE", "OFF", "DUAL MONO" });
}

// The saved state includes which slot was active. The processor is put back on A before opening,
// so the mark can only move to B through the restore.
TEST_F (EditorFeedbackTest, ARestoreToSlotBMarksB)
{
    scene.processor.selectSlotB();
    juce::MemoryBlock bActive;
    scene.processor.getStateInformation (bActive);
    scene.processor.selectSlotA();

    auto& e = open();
    EXPECT_TRUE (e.stateAButton.selected);
    scene.processor.setStateInformation (bActive.getData(), (int) bActive.getSize());
    poll();
    EXPECT_FALSE (e.stateAButton.selected);
    EXPECT_TRUE (e.stateBButton.selected);
}

// The switch is still waiting to be reported when releaseResources runs. Stopping must not throw
// that message away, or the editor would go on marking A.
TEST_F (EditorFeedbackTest, AChangeSignalledJustBeforeTheHostStopsStillReachesTheEditor)
{
    auto& e = open();
    scene.processor.prepareToPlay (48000.0, 512);
    poll();
    ASSERT_TRUE (e.stateAButton.selected);

    scene.processor.selectSlotB();
    scene.processor.releaseResources();
    poll();
    EXPECT_TRUE (e.stateBButton.selected);
    EXPECT_FALSE (e.stateAButton.selected);
}

// The options are set before opening, so the first texts come from the editor's own setup.
TEST_F (EditorFeedbackTest, OptionButtonsShowTheProcessorsOptions)
{
    scene.processor.optionOne = 2;
    scene.processor.optionTwo = 1;
    scene.processor.svTptOff = 1;
    auto& e = open();
    EXPECT_EQ (e.optionOneButton.getButtonText(), "ONE ROUND");
    EXPECT_EQ (e.optionTwoButton.getButtonText(), "TWO SOFT");
    EXPECT_TRUE (e.optionTwoButton.getToggleState());
    EXPECT_EQ (e.svTptButton.getButtonText(), "OFF");
    EXPECT_EQ (e.svTptButton.customText, juce::Colour { 0xff6d6e71u });

    scene.processor.svTptOff = 0;
    // Storing to the atomic tells nobody, so the button has to be updated by hand.
    e.updateSvTptButton();
    EXPECT_EQ (e.svTptButton.getButtonText(), "SV TPT");
    EXPECT_EQ (e.svTptButton.customBackground, juce::Colour { 0xffea7993u });
    // The text follows the number passed in: optionOne is still 2 in the processor, yet the button
    // reads OFF.
    e.updateOffSoftRoundButton (e.optionOneButton, "ONE", 0);
    EXPECT_EQ (e.optionOneButton.getButtonText(), "ONE OFF");
    EXPECT_FALSE (e.extraOptionsPanel.isVisible()) << "hidden whatever the options";
}

TEST (EditorMono, ChannelLinkReadsMonoTakesNoClickAndNoHover)
{
    OpenEditor scene (true);
    ASSERT_EQ (scene.processor.getTotalNumOutputChannels(), 1);
    auto& e = scene.open();
    // getComponentAt skips invisible components, so the panel must be showing for the mouse check
    // below to mean anything.
    showAdvancedPanel (e);

    EXPECT_EQ (e.clampLinkButton.getButtonText(), "MONO");
    EXPECT_FALSE (e.clampLinkButton.isEnabled());
    EXPECT_FALSE (e.clampLinkButton.getToggleState());
    EXPECT_EQ (e.clampLinkButton.customText, juce::Colour { 0xff6d6e71u });
    // The button's bounds are in the panel's coordinates, which is what getComponentAt on the
    // panel expects.
    const auto centre = e.clampLinkButton.getBounds().getCentre();
    EXPECT_EQ (e.advancedPanel.getComponentAt (centre), &e.advancedPanel) << "the mouse never reaches it";

    // Automation can still change the parameter in mono, but the text must stay MONO.
    setParameter (scene.processor, ParamIds::clampLinkMode, 1.0f);
    pumpMessages (60);
    EXPECT_EQ (e.clampLinkButton.getButtonText(), "MONO");
}

// Bypass stays on throughout. Closing the dialogs and refreshing the order must not bring the veil
// back by themselves.
TEST_F (EditorFeedbackTest, ADialogRemovesTheVeilUntilBypassIsSwitchedAgain)
{
    setParameter (scene.processor, ParamIds::bypassOn, 1.0f);
    auto& e = open();
    QorDialog::Factory::showConfirm (&e, "Title", "Message", "OK", "Cancel", nullptr);
    EXPECT_FALSE (e.bypassOverlay.isVisible());

    e.closeAllDialogs();
    e.refreshOverlayOrder();
    EXPECT_FALSE (e.bypassOverlay.isVisible());
}

// The box is handed to the editor by the test and then deleted from outside, as happens when a
// call-out closes itself.
TEST_F (EditorFeedbackTest, ADeletedCallOutIsForgotten)
{
    auto& e = open();
    // Declared before the box, which refers to it, so it outlives the box.
    juce::Component content;
    content.setSize (40, 40);
    auto box = std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (10, 10, 10, 10), &e);
    e.presetCallout = box.get();
    box->addComponentListener (&e);
    box.reset();
    EXPECT_EQ (e.presetCallout.getComponent(), nullptr);
    // With the pointer already null, this call must do nothing and not reach for the deleted box.
    e.dismissPresetCallout();
}
} // namespace
