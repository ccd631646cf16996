/*
 * Checks the editor while it counts as showing, in a window that collects repaints and can deliver
 * clicks and focus. Parameter changes come from a second thread, as from a host, and the tests
 * then call the ticker or the editor's async handler by hand, so that results can be checked
 * without waiting for the message loop. Several tests give a text field the focus and look whether
 * automation, dialogs or clicks take it away. The last one opens two editors and closes one while
 * both have a fade running.
 */
#include "EditorScenes.h"
#include "RecordingPeer.h"
#include "common/ui/UiHarness.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/PresetNameDialog.h"
#include "dsp/AudioEngine.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Editor = KavroAudioProcessorEditor;

// The editor in a window of its own (without a display): it is showing and can hold the focus.
class EditorShowingTest : public ::testing::Test
{
protected:
    EditorShowingTest() : window (scene.open()) {}

    Editor& editor() { return *scene.editor; }

    void automate (const char* id, float value)
    {
        // The change is made off the message thread but joined at once, so it is complete on
        // return. Work it leaves for the message thread is still pending until a test calls
        // handleAsyncUpdate.
        std::thread host ([this, id, value] { setParameter (scene.processor, id, value); });
        host.join();
    }

    // Declared before the window, whose initialiser opens the editor on this scene. Destruction
    // runs the other way round, so the window goes while the editor still exists.
    OpenEditor scene;
    RecordingWindow window;
};

void tickTheTicker (int times)
{
    // Calls the timer's callback directly, so a tick takes no real time and their number is exact.
    for (int i = 0; i < times; ++i)
        QorUiTicker::getInstance().timerCallback();
}

TEST_F (EditorShowingTest, MetersRepaintOnlyTheirOwnBoundsAndOnlyOnAVisibleChange)
{
    auto& e = editor();
    tickTheTicker (3);
    // Drops the repaints that opening and the first ticks caused, so the list below holds only
    // those from the published levels.
    window.takeRepaints();

    scene.processor.publishMeters ({ { -11.0f, -11.0f }, { -6.0f, -6.0f } });
    tickTheTicker (1);
    const auto repaints = window.takeRepaints();
    ASSERT_FALSE (repaints.empty());
    for (auto area : repaints)
        EXPECT_TRUE (area == e.levelMeter.getBounds() || area == e.gainReductionMeter.getBounds())
            << area.toString() << " is no meter's bounds";

    // Audio running, the same level block after block: the LEDs stand still, nothing repaints.
    for (int block = 0; block < 200; ++block)
    {
        scene.processor.publishMeters ({ { -11.0f, -11.0f }, { -6.0f, -6.0f } });
        tickTheTicker (1);
    }
    // Repaints from the 200 rounds are dropped, as the meters may still have been moving in them.
    // Only the one further round with the same levels has to stay without repaints.
    window.takeRepaints();
    scene.processor.publishMeters ({ { -11.0f, -11.0f }, { -6.0f, -6.0f } });
    tickTheTicker (1);
    EXPECT_TRUE (window.takeRepaints().empty());
}

TEST_F (EditorShowingTest, ANameFieldKeepsTheFocus)
{
    auto& e = editor();
    QorDialog::Factory::showConfirm (&e, "Older", "Under the name dialog", "OK", "Cancel", nullptr);
    // Kept now, because topDialog refers to the name dialog once that one has opened above this
    // one.
    auto* older = e.topDialog.getComponent();
    QorDialog::showPresetNameDialog (&e, "Save Preset", "Name", "My preset", nullptr);

    auto* field = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
    if (field == nullptr)
    {
        // The dialog focuses its field once it appears; put the focus there as a user would.
        field = findTextEditor (*e.topDialog);
        ASSERT_NE (field, nullptr);
        field->grabKeyboardFocus();
    }
    ASSERT_TRUE (field->hasKeyboardFocus (false));

    automate (ParamIds::bypassOn, 1.0f);
    automate (ParamIds::grit, 1.0f);
    automate (ParamIds::mode, 1.0f);
    // Does the message thread's share of the three changes now, which is the moment the focus
    // could be lost.
    e.handleAsyncUpdate();
    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "automation took the focus";

    automate (ParamIds::bypassOn, 0.0f);
    e.handleAsyncUpdate();
    EXPECT_TRUE (field->hasKeyboardFocus (false));

    e.removeDialogHost (older);
    EXPECT_EQ (e.openDialogCount.load(), 1);
    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "removing the older dialog took the focus";
}

TEST_F (EditorShowingTest, TheAdvancedPanelIsRaisedWithoutTheFocus)
{
    auto& e = editor();
    showAdvancedPanel (e);
    juce::TextEditor field;
    e.addAndMakeVisible (field);
    field.setBounds (300, 300, 120, 24);
    field.grabKeyboardFocus();

    automate (ParamIds::bypassOn, 1.0f);
    e.handleAsyncUpdate();
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    // Later children are drawn in front, so the higher index means the panel lies above the bypass
    // overlay.
    EXPECT_GT (e.getIndexOfChildComponent (&e.advancedPanel), e.getIndexOfChildComponent (&e.bypassOverlay));
    e.removeChildComponent (&field);
}

// Where the focus was, a click on any button of the editor leaves it.
TEST_F (EditorShowingTest, ClicksLeaveTheFocusWhereItWas)
{
    auto& e = editor();
    juce::TextEditor field;
    e.addAndMakeVisible (field);
    field.setBounds (300, 300, 120, 24);
    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    // B first: the slot switch sets every slot parameter.
    for (juce::Component* target : std::initializer_list<juce::Component*> { &e.stateBButton, &e.warmButton,
                                                                             &e.bypassButton, &e.infoPanelToggle,
                                                                             &e.nextPresetButton })
    {
        window.click (target->getBounds().getCentre().toFloat());
        EXPECT_TRUE (field.hasKeyboardFocus (false)) << "after a click on " << target->getName();
    }

    // These checks show that the clicks arrived; clicks that missed their buttons would leave the
    // focus alone too. The parameter still holds its value because B was clicked before it.
    EXPECT_GT (scene.processor.getRawValue (ParamIds::warm), 0.5f) << "the toggle's click reached its parameter";
    EXPECT_TRUE (e.toggleFlashOverlays[0].isVisible()) << "and flashed it";
    EXPECT_GT (scene.processor.getRawValue (ParamIds::bypassOn), 0.5f);

    // The field covers x 300 to 420 and y 300 to 324, so this point lies outside it.
    window.click ({ 500.0f, 420.0f });
    EXPECT_TRUE (e.hasKeyboardFocus (false)) << "a click on the background gives the editor the keys";
    e.removeChildComponent (&field);
}

// Closing one editor stops its own fades only.
TEST (TwoEditors, ClosingOneLeavesTheOthersDesktopFadeRunning)
{
    OpenEditor first, second;
    RecordingWindow firstWindow (first.open()), secondWindow (second.open());
    // The desktop has one animator for all components, so cancelling every animation on it would
    // stop the second editor's fade too.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    auto& panel = second.editor->infoPanel;
    panel.setVisible (true);
    // The target bounds are the panel's present ones, so only the opacity changes, down to 0
    // within 250 ms.
    animator.animateComponent (&panel, panel.getBounds(), 0.0f, 250, false, 1.0, 1.0);
    animator.animateComponent (&first.editor->infoPanel, first.editor->infoPanel.getBounds(), 0.0f, 250, false, 1.0, 1.0);

    first.editor.reset();
    EXPECT_TRUE (animator.isAnimating (&panel));
    // Ends the fade before the panel is destroyed; false leaves the panel as it is instead of
    // jumping to the final state.
    animator.cancelAnimation (&panel, false);
}
} // namespace
