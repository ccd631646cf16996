/*
 * Checks the shield that lies over an editor and takes Ctrl and Command left clicks on controls
 * tied to a parameter. Its hitTest decides from the current modifier keys and the control below
 * whether it takes a click; mouseDown then stores that control's parameter index, and
 * getControlParameterIndex gives it back when asked about the shield. Controls name their
 * parameter through a property or through ParameterHitTest. Further tests cover stacking order, a
 * modal component, an outer shell around the editor and an editor without a shield.
 */
#include "common/ui/UiHarness.h"
#include "editor/AaxAutomationEditor.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/Editor.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;
using qorAaxAutomation::qorAaxAutomationParameter;
using Mods = juce::ModifierKeys;

// The main editor's base with the shield, as under the AAX wrapper.
class ShieldedEditor : public qorAaxAutomation::Editor
{
public:
    // The second argument asks for the shield; the last test leaves it out and gets none.
    explicit ShieldedEditor (juce::AudioProcessor& p) : qorAaxAutomation::Editor (p, true)
    {
        setSize (400, 200);
        setVisible (true); // as in a host window
    }
};

// Left half answers parameter 5, right half 99 (not a parameter).
class SplitControl : public juce::Component, public qorAaxAutomation::ParameterHitTest
{
public:
    // Coordinates are the control's own: at a width of 100, x 49 gives 5 and x 50 gives 99.
    int getParameterIndexAt (juce::Point<int> p) override { return p.x < getWidth() / 2 ? 5 : 99; }
};

class GestureShieldTest : public ::testing::Test
{
protected:
    // The click cases below address these controls by editor coordinates, so moving one means
    // changing its cases too.
    GestureShieldTest()
    {
        tag (slider, 3, { 10, 10, 80, 80 });
        tag (field, 4, { 100, 10, 80, 30 });
        // The text editor fills the tagged field, so a click there lands on text entry inside a
        // tagged parent.
        entry.setBounds (0, 0, 80, 30);
        field.addAndMakeVisible (entry);
        tag (disabled, 6, { 100, 50, 80, 30 });
        disabled.setEnabled (false);
        tag (invalid, 99, { 190, 10, 40, 40 });
        editor.addAndMakeVisible (split);
        split.setBounds (240, 10, 100, 40);
        tag (parent, 7, { 10, 100, 100, 80 });
        child.setBounds (10, 10, 30, 30);
        parent.addAndMakeVisible (child);
    }

    ~GestureShieldTest() override { Mods::currentModifiers = {}; }

    void tag (juce::Component& c, int index, juce::Rectangle<int> bounds)
    {
        c.getProperties().set (qorAaxAutomationParameter, index);
        c.setBounds (bounds);
        editor.addAndMakeVisible (c);
    }

    qorAaxAutomation::Editor::GestureShield& shield() { return *editor.getGestureShield(); }

    KavroAudioProcessor processor;
    ShieldedEditor editor { processor };
    juce::Slider slider;
    juce::Component field, disabled, invalid, parent, child;
    juce::TextEditor entry;
    SplitControl split;
};

// A control can carry an index that is no parameter, so taken and index are separate: such a click
// is still taken, but -1 is stored.
struct ClickCase
{
    const char* name;
    int mods;
    juce::Point<int> at;
    bool taken;
    int index;
};

constexpr int left = Mods::leftButtonModifier;
// JUCE gives Command and Ctrl the same bit outside macOS, so this is one modifier there and two on
// a Mac.
constexpr int ctrlCmd = Mods::ctrlModifier | Mods::commandModifier;

class ShieldClickTest : public GestureShieldTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P (ShieldClickTest, TakesOnlyControlCommandLeftClicksOnTaggedControls)
{
    const auto& c = GetParam();
    // hitTest gets only a position, so the modifiers have to be set globally before it is asked.
    Mods::currentModifiers = Mods (c.mods);
    EXPECT_EQ (shield().hitTest (c.at.x, c.at.y), c.taken);

    // No case expects this value, so an index of -1 below proves that mouseDown wrote it.
    shield().lastParameterIndex = 42;
    shield().mouseDown (mouseEvent (shield(), c.at.toFloat(), Mods (c.mods)));
    EXPECT_EQ (shield().lastParameterIndex, c.index);
    EXPECT_EQ (editor.getControlParameterIndex (shield()), c.index);
}

// The split control starts at x 240 and is 100 wide. x 250 is local 10, in the left half, which
// gives 5; x 330 is local 90, in the right half, which gives 99 and is stored as -1. The child at
// (25, 115) has no tag of its own and takes 7 from its parent.
INSTANTIATE_TEST_SUITE_P (
    Cases, ShieldClickTest,
    ::testing::Values (ClickCase { "taggedSlider", left | ctrlCmd, { 50, 50 }, true, 3 },
                       ClickCase { "altPlaysNoPart", left | ctrlCmd | Mods::altModifier, { 50, 50 }, true, 3 },
                       ClickCase { "withShift", left | ctrlCmd | Mods::shiftModifier, { 50, 50 }, false, -1 },
                       ClickCase { "rightButton", Mods::rightButtonModifier | ctrlCmd, { 50, 50 }, false, -1 },
                       ClickCase { "middleAdded", left | Mods::middleButtonModifier | ctrlCmd, { 50, 50 }, false, -1 },
                       ClickCase { "plainClick", left, { 50, 50 }, false, -1 },
                       ClickCase { "untaggedArea", left | ctrlCmd, { 300, 150 }, false, -1 },
                       ClickCase { "textField", left | ctrlCmd, { 120, 20 }, false, -1 },
                       ClickCase { "disabledControl", left | ctrlCmd, { 120, 60 }, false, -1 },
                       ClickCase { "invalidIndex", left | ctrlCmd, { 200, 20 }, true, -1 },
                       ClickCase { "hitTestAreaValid", left | ctrlCmd, { 250, 20 }, true, 5 },
                       ClickCase { "hitTestAreaInvalid", left | ctrlCmd, { 330, 20 }, true, -1 },
                       ClickCase { "childOfTagged", left | ctrlCmd, { 25, 115 }, true, 7 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (GestureShieldTest, NothingIsTakenWhileSomethingIsModal)
{
    Mods::currentModifiers = Mods (left | ctrlCmd);
    juce::Component dialog;
    dialog.enterModalState (false);
    EXPECT_FALSE (shield().hitTest (50, 50));
    dialog.exitModalState (0);
    EXPECT_TRUE (shield().hitTest (50, 50));
}

TEST_F (GestureShieldTest, StaysInFrontAndCoversTheEditor)
{
    juce::Component late;
    editor.addAndMakeVisible (late);
    // The last child is the frontmost. The shield has to be there after another component is
    // added, and again after that one is raised, removed and added once more.
    EXPECT_EQ (editor.getChildren().getLast(), &shield());
    late.toFront (false);
    editor.removeChildComponent (&late);
    editor.addAndMakeVisible (late);
    EXPECT_EQ (editor.getChildren().getLast(), &shield());

    editor.setSize (640, 300);
    EXPECT_EQ (shield().getBounds(), juce::Rectangle<int> (0, 0, 640, 300));
    EXPECT_FALSE (shield().getWantsKeyboardFocus());
}

TEST_F (GestureShieldTest, OuterShellForwardsTheQuestion)
{
    auto inner = std::make_unique<ShieldedEditor> (processor);
    inner->setSize (800, 480);
    auto* innerEditor = inner.get();
    juce::Slider tagged;
    tagged.getProperties().set (qorAaxAutomationParameter, 2);
    tagged.setBounds (10, 10, 50, 50);
    innerEditor->addAndMakeVisible (tagged);

    qorRescale::Editor outer (processor, std::move (inner), "Kavro", juce::Font (18.0f));
    Mods::currentModifiers = Mods (left | ctrlCmd);
    auto& innerShield = *innerEditor->getGestureShield();
    innerShield.mouseDown (mouseEvent (innerShield, { 20.0f, 20.0f }, Mods (left | ctrlCmd)));
    EXPECT_EQ (outer.getControlParameterIndex (innerShield), 2);
    // Asked about the tagged control itself rather than the shield, the shell answers -1.
    EXPECT_EQ (outer.getControlParameterIndex (tagged), -1);
}

TEST (GestureShieldWrapper, OutsideAaxThereIsNoShield)
{
    KavroAudioProcessor processor;
    qorAaxAutomation::Editor editor (processor);
    juce::Component c;
    editor.addAndMakeVisible (c);
    EXPECT_EQ (editor.getGestureShield(), nullptr);
    EXPECT_EQ (editor.getControlParameterIndex (c), -1);
    EXPECT_EQ (editor.getControlParameterIndex (editor), -1);
}
} // namespace
