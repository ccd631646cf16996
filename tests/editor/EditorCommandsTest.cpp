// What the editor's bar buttons and commands do, without a window.
#include "EditorScenes.h"
#include "HostEar.h"
#include "common/TempHome.h"
#include "common/ui/UiHarness.h"
#include "editor/EditorCommands.h"
#include "editor/ProductLinks.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using namespace EditorCommands;
using Editor = KavroAudioProcessorEditor;

// What a HostEar must hold after one complete gesture. Comparing the whole list makes a missing
// end, a second value or a wrong order fail in a single check.
const std::vector<std::string> oneTouch { "begin", "value", "end" };

// Opens a fresh editor for each test. The order of the members matters: they are built from top to
// bottom and destroyed from bottom to top.
class EditorCommandsTest : public ::testing::Test
{
protected:
    // The constructor body runs once the members exist, so the launcher is already in place when
    // the editor opens.
    EditorCommandsTest() { scene.open(); }

    Editor& editor() { return *scene.editor; }
    // JUCE's getParameter returns null for an unknown ID and the result is dereferenced here, so
    // the ID must name a real parameter.
    juce::RangedAudioParameter& parameter (const char* id) { return *scene.processor.apvts.getParameter (id); }
    // Gives the value in the parameter's own units, not the host's 0 to 1 range: tests compare it
    // with 2.0f for a choice and 5.0f for a gain.
    float value (const char* id) { return scene.processor.getRawValue (id); }

    // Each test's own per-user files: a click on SHORTCUTS writes one.
    kavro::test::TempHome home;
    // Declared after the temporary home, so the processor and editor are created inside it and
    // gone before it is.
    OpenEditor scene;
    // Nothing reaches a real browser.
    juce::Array<juce::URL> opened;
    // The callback writes to the array above through this, so it has to stay declared after it:
    // the launcher is then destroyed first and can't write to a dead array.
    ProductLinks::ScopedLauncher launcher { [this] (const juce::URL& url)
                                            {
                                                opened.add (url);
                                                return true;
                                            } };
};

//==============================================================================
// The click flash

#define KAVRO_BAR(member) [] (Editor& e) -> BarButton& { return e.member; }

// One bar button. It is held as a function taking the editor because the table is built when the
// tests are registered, before any editor exists.
struct FlashCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<BarButton& (Editor&)> button;
};

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ClickFlashTable : public EditorCommandsTest, public ::testing::WithParamInterface<FlashCase> {};

// Checks the flash as the click leaves it, before its first timer tick. The button's own action
// runs too, but isn't looked at here.
TEST_P (ClickFlashTable, FlashesOnceOverTheButtonInItsParentWithItsCorners)
{
    auto& e = editor();
    auto& button = GetParam().button (e);
    auto& flash = e.clickFlashOverlay;

    // Called directly, not through the mouse or the message loop. Since no messages run before the
    // checks, the timer can't have moved the alpha from 0.
    e.buttonClicked (&button);

    EXPECT_EQ (flash.getParentComponent(), button.getParentComponent());
    // Bounds are relative to the parent, so equal bounds mean the same place on screen only
    // together with the parent check above.
    EXPECT_EQ (flash.getBounds(), button.getBounds());
    EXPECT_TRUE (flash.isVisible());
    EXPECT_EQ (flash.getAlpha(), 0.0f) << "it fades in from nothing";
    EXPECT_TRUE (flash.isTimerRunning());
    EXPECT_EQ (flash.fillColour, juce::Colours::white);
    EXPECT_EQ (flash.holdMode, 0);
    EXPECT_EQ (flash.fadeInMs, 60);
    EXPECT_EQ (flash.fadeOutMs, 260);
    EXPECT_EQ (flash.peakAlpha, 0.4f);
    // A click gives one flash; copying a slot sets this to 2.
    EXPECT_EQ (flash.repeatsLeft, 1);
    const auto& c = button.corners;
    EXPECT_EQ (flash.corners.radius, c.radius);
    // The four flags are compared in one fixed order, so a flash with two corners swapped fails
    // even when the number of rounded corners is right.
    EXPECT_EQ (std::vector<bool> ({ flash.corners.topLeft, flash.corners.topRight, flash.corners.bottomLeft, flash.corners.bottomRight }),
               std::vector<bool> ({ c.topLeft, c.topRight, c.bottomLeft, c.bottomRight }));

    // Both start as true, so the check passes only if the getter turns both to false: neither the
    // overlay nor a child of it may take the mouse.
    bool self = true, children = true;
    flash.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "the flash never takes a click";
}

// The preset name button has no row because it opens the browser without a flash. The rows cover
// buttons in different parents, such as the editor itself, the advanced panel and the info panel.
INSTANTIATE_TEST_SUITE_P (
    BarButtons, ClickFlashTable,
    ::testing::Values (FlashCase { "previous", KAVRO_BAR (prevPresetButton) }, FlashCase { "next", KAVRO_BAR (nextPresetButton) },
                       FlashCase { "slotA", KAVRO_BAR (stateAButton) }, FlashCase { "slotB", KAVRO_BAR (stateBButton) },
                       FlashCase { "advanced", KAVRO_BAR (advancedToggleButton) }, FlashCase { "bypass", KAVRO_BAR (bypassButton) },
                       FlashCase { "mode", KAVRO_BAR (modeButton) }, FlashCase { "limiter", KAVRO_BAR (safeLimiterButton) },
                       FlashCase { "link", KAVRO_BAR (clampLinkButton) }, FlashCase { "one", KAVRO_BAR (optionOneButton) },
                       FlashCase { "two", KAVRO_BAR (optionTwoButton) }, FlashCase { "svTpt", KAVRO_BAR (svTptButton) },
                       FlashCase { "manual", KAVRO_BAR (manualButton) }, FlashCase { "website", KAVRO_BAR (websiteButton) },
                       FlashCase { "shortcuts", KAVRO_BAR (shortcutsButton) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The editor has a single click overlay that moves into the parent of the button last clicked. The
// three clicks go through the advanced panel, the info panel and the editor itself.
TEST_F (EditorCommandsTest, TheFlashFollowsTheClickedButtonFromPanelToPanel)
{
    auto& e = editor();
    e.buttonClicked (&e.modeButton);
    EXPECT_EQ (e.clickFlashOverlay.getParentComponent(), &e.advancedPanel);
    e.buttonClicked (&e.manualButton);
    EXPECT_EQ (e.clickFlashOverlay.getParentComponent(), &e.infoPanel);
    // JUCE returns -1 for a component that isn't a child, so this shows that the overlay left its
    // former parent.
    EXPECT_EQ (e.advancedPanel.getIndexOfChildComponent (&e.clickFlashOverlay), -1);
    e.buttonClicked (&e.stateAButton);
    EXPECT_EQ (e.clickFlashOverlay.getParentComponent(), &e);
}

// The other tests call buttonClicked themselves; this one goes through a real click, so it fails
// if the button isn't connected to the editor.
TEST_F (EditorCommandsTest, EveryBarButtonReportsToTheEditor)
{
    auto& e = editor();
    // Hidden first, so that finding it visible at the end can only come from this click.
    e.clickFlashOverlay.setVisible (false);
    e.optionOneButton.triggerClick();
    // triggerClick only posts a message. Without running the loop the option would still be 0 at
    // the next check.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (scene.processor.optionOne.load(), 1) << "a click reaches buttonClicked";
    EXPECT_TRUE (e.clickFlashOverlay.isVisible());
}

//==============================================================================
// Slots and the panel switches

TEST_F (EditorCommandsTest, SlotButtonsSelectAndMark)
{
    auto& e = editor();
    auto& slots = scene.processor.getStateSlots();
    e.buttonClicked (&e.stateBButton);
    EXPECT_EQ (slots.getActiveSlot(), 1);
    EXPECT_TRUE (e.stateBButton.selected);
    EXPECT_FALSE (e.stateAButton.selected);

    // The buttons select a slot, they don't toggle: a second click on B must not go back to A.
    e.buttonClicked (&e.stateBButton);
    EXPECT_EQ (slots.getActiveSlot(), 1) << "B again stays on B";

    e.buttonClicked (&e.stateAButton);
    EXPECT_EQ (slots.getActiveSlot(), 0);
    EXPECT_TRUE (e.stateAButton.selected);
    EXPECT_FALSE (e.stateBButton.selected);

    // The command does toggle. The clicks above ended on slot 0, so three commands give 1, 0 and
    // 1, and the marks on both buttons must follow each time.
    for (const int expected : { 1, 0, 1 })
    {
        e.handleCommandMessage (commandSwitchStateSlot);
        EXPECT_EQ (slots.getActiveSlot(), expected);
        EXPECT_EQ (e.stateBButton.selected, expected == 1);
        EXPECT_EQ (e.stateAButton.selected, expected == 0);
    }
}

// An option and what it should show. Entry i of both lists describes the state after click i + 1,
// and texts needs at least as many entries as values because the loop counts by values.
struct OptionCase
{
    const char* name;
    std::function<BarButton& (Editor&)> button;
    // Returns a reference into the processor, so each load sees what the last click stored.
    std::function<std::atomic<int>& (KavroAudioProcessor&)> option;
    std::vector<int> values;
    std::vector<juce::String> texts;
};

class OptionTable : public EditorCommandsTest, public ::testing::WithParamInterface<OptionCase> {};

// Clicks the same button repeatedly without resetting the option, so each expected value depends
// on the one before. The cases rely on the options being 0 in a new processor.
TEST_P (OptionTable, ClicksCycleTheOption)
{
    const auto& c = GetParam();
    auto& button = c.button (editor());
    auto& option = c.option (scene.processor);
    for (size_t i = 0; i < c.values.size(); ++i)
    {
        editor().buttonClicked (&button);
        EXPECT_EQ (option.load(), c.values[i]) << "click " << i + 1;
        EXPECT_EQ (button.getButtonText(), c.texts[i]);
        // The button is lit unless its text is OFF or ends in " OFF". "ONE SOFT" is lit and "ONE
        // OFF" is not; going by the text also suits svTpt, which is lit while its option is 0.
        EXPECT_EQ (button.getToggleState(), c.texts[i] != "OFF" && ! c.texts[i].endsWith (" OFF"));
    }
}

// Options one and two run 0, 1, 2 and back to 0; the fourth click on one proves the wrap. svTptOff
// has two values and is inverted: 1 shows OFF and 0 shows SV TPT. The lambdas spell out their
// return type because a deduced one would try to copy the atomic, which doesn't compile.
INSTANTIATE_TEST_SUITE_P (
    Options, OptionTable,
    ::testing::Values (
        OptionCase { "one", KAVRO_BAR (optionOneButton), [] (KavroAudioProcessor& p) -> std::atomic<int>& { return p.optionOne; },
                     { 1, 2, 0, 1 }, { "ONE SOFT", "ONE ROUND", "ONE OFF", "ONE SOFT" } },
        OptionCase { "two", KAVRO_BAR (optionTwoButton), [] (KavroAudioProcessor& p) -> std::atomic<int>& { return p.optionTwo; },
                     { 1, 2, 0 }, { "TWO SOFT", "TWO ROUND", "TWO OFF" } },
        OptionCase { "svTpt", KAVRO_BAR (svTptButton), [] (KavroAudioProcessor& p) -> std::atomic<int>& { return p.svTptOff; },
                     { 1, 0, 1 }, { "OFF", "SV TPT", "OFF" } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// An option may hold a number outside 0 to 2, and one click must bring it back into range.
TEST_F (EditorCommandsTest, AnOptionOutOfRangeStartsOver)
{
    scene.processor.optionOne = 7;
    editor().buttonClicked (&editor().optionOneButton);
    EXPECT_EQ (scene.processor.optionOne.load(), 2) << "(7 + 1) mod 3";
    // -4 + 1 is -3, which leaves no remainder when divided by 3, so the option lands on 0.
    scene.processor.optionTwo = -4;
    editor().buttonClicked (&editor().optionTwoButton);
    EXPECT_EQ (scene.processor.optionTwo.load(), 0);
}

// A parameter that a button steps through. Unlike the options above, these changes must reach the
// host as gestures.
struct ChoiceCase
{
    const char* name;
    std::function<BarButton& (Editor&)> button;
    const char* parameterID;
    // Set before the first click. The limiter starts at 2, its last choice, so its first click
    // already tests the wrap to 0.
    float start;
    std::vector<float> values;
    std::vector<juce::String> texts;
};

class ChoiceTable : public EditorCommandsTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Each click must send the host one begin, one value and one end, and move on by exactly one
// choice.
TEST_P (ChoiceTable, EachClickIsOneTouchToTheNextChoice)
{
    const auto& c = GetParam();
    // Done before any HostEar exists, so this change isn't counted among the events.
    setParameter (scene.processor, c.parameterID, c.start);
    auto& button = c.button (editor());
    for (size_t i = 0; i < c.values.size(); ++i)
    {
        // A new listener for every click starts with an empty list; one kept outside the loop
        // would hold six events after the second click.
        HostEar ear (parameter (c.parameterID));
        editor().buttonClicked (&button);
        EXPECT_EQ (ear.events, oneTouch) << "click " << i + 1;
        EXPECT_EQ (value (c.parameterID), c.values[i]);
        // No messages have run since the click, so the text must come from the click itself and
        // not from a later poll.
        EXPECT_EQ (button.getButtonText(), c.texts[i]) << "shown at once";
    }
}

// The value lists end on the start value, so each case goes once round all its choices: the
// limiter runs from 2 to 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P (
    Parameters, ChoiceTable,
    ::testing::Values (ChoiceCase { "mode", KAVRO_BAR (modeButton), ParamIds::mode, 0.0f, { 1.0f, 0.0f }, { "VINTAGE", "MODERN" } },
                       ChoiceCase { "limiterFromAggro", KAVRO_BAR (safeLimiterButton), ParamIds::safeLimiterMode, 2.0f,
                                    { 0.0f, 1.0f, 2.0f }, { "OFF", "SAFE", "AGGRO" } },
                       ChoiceCase { "link", KAVRO_BAR (clampLinkButton), ParamIds::clampLinkMode, 0.0f, { 1.0f, 0.0f },
                                    { "DUAL MONO", "STEREO" } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Uses a plain TEST with its own scene, since the fixture would already have opened one that isn't
// mono. The true argument asks for the mono layout, where there is no second channel to link.
TEST (EditorCommandsMono, TheLinkButtonDoesNothing)
{
    OpenEditor scene (true);
    auto& e = scene.open();
    HostEar ear (*scene.processor.apvts.getParameter (ParamIds::clampLinkMode));
    e.buttonClicked (&e.clampLinkButton);
    EXPECT_TRUE (ear.events.empty());
    EXPECT_EQ (e.clampLinkButton.getButtonText(), "MONO");
}

// In JUCE a component counts as disabled while any parent is, even if its own flag is still set.
// The handler is called directly, so it has to make that check itself.
TEST_F (EditorCommandsTest, TheLinkButtonDoesNothingUnderADisabledPanel)
{
    auto& e = editor();
    e.advancedPanel.setEnabled (false);
    HostEar ear (parameter (ParamIds::clampLinkMode));
    e.buttonClicked (&e.clampLinkButton);
    EXPECT_TRUE (ear.events.empty());
    EXPECT_EQ (value (ParamIds::clampLinkMode), 0.0f);

    e.advancedPanel.setEnabled (true);
    e.buttonClicked (&e.clampLinkButton);
    // The same listener has been attached all along, so a single touch here also proves that the
    // refused click sent nothing.
    EXPECT_EQ (ear.events, oneTouch);
}

// Each command is run twice from 0, giving 1 and then 0, with a new listener each time so that the
// gestures can't add up.
TEST_F (EditorCommandsTest, BypassAndGritCommandsAreOneTouchEach)
{
    auto& e = editor();
    for (const auto& [command, id] : { std::pair { commandToggleBypass, ParamIds::bypassOn }, std::pair { commandToggleGrit, ParamIds::grit } })
        for (const float expected : { 1.0f, 0.0f })
        {
            HostEar ear (parameter (id));
            e.handleCommandMessage (command);
            EXPECT_EQ (ear.events, oneTouch) << id;
            EXPECT_EQ (value (id), expected) << id;
        }
}

// Grit has no bar button here: its flash uses one of the toggle overlays, with a stronger peak of
// 0.6 against 0.4 for a bar click.
TEST_F (EditorCommandsTest, TheGritCommandFlashesTheGritToggle)
{
    auto& e = editor();
    e.handleCommandMessage (commandToggleGrit);
    // Index 4 belongs to the grit toggle. The loop below makes sure that 0 to 3 stay hidden, which
    // a wrong index would break.
    auto& flash = e.toggleFlashOverlays[4];
    EXPECT_TRUE (flash.isVisible());
    EXPECT_EQ (flash.getBounds(), e.gritButton.getBounds());
    EXPECT_EQ (flash.peakAlpha, 0.6f);
    EXPECT_EQ (flash.repeatsLeft, 1);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE (e.toggleFlashOverlays[i].isVisible());
}

// The command must take the same path as a click, so the button's state, its text and the click
// flash are checked along with the panel.
TEST_F (EditorCommandsTest, TheAdvancedPanelCommandActsAsAClickOnPlus)
{
    auto& e = editor();
    e.handleCommandMessage (commandToggleAdvancedPanel);
    EXPECT_TRUE (e.advancedToggleButton.getToggleState());
    EXPECT_EQ (e.advancedToggleButton.getButtonText(), "-");
    EXPECT_TRUE (e.advancedPanel.isVisible());
    EXPECT_TRUE (e.animator.isAnimating (&e.advancedPanel)) << "fading in";
    EXPECT_EQ (e.clickFlashOverlay.getBounds(), e.advancedToggleButton.getBounds()) << "with the click flash";
    // A higher child index is drawn further in front, so the open panel covers the level meter.
    EXPECT_GT (e.getIndexOfChildComponent (&e.advancedPanel), e.getIndexOfChildComponent (&e.levelMeter));

    e.handleCommandMessage (commandToggleAdvancedPanel);
    EXPECT_FALSE (e.advancedToggleButton.getToggleState());
    EXPECT_EQ (e.advancedToggleButton.getButtonText(), "+");
    // Checked without running messages: the panel stops being visible at once, whatever fade is
    // still shown.
    EXPECT_FALSE (e.advancedPanel.isVisible());
}

// The flash marks the slot written to, not the active one. With A active it lies over B, and after
// the switch it lies over A.
TEST_F (EditorCommandsTest, CopyingToTheOtherSlotFlashesItTwice)
{
    auto& e = editor();
    // Changes the active slot A only. Finding 5.0f after the switch to B then proves that the copy
    // carried it over.
    setParameter (scene.processor, ParamIds::inGainDb, 5.0f);
    e.handleCommandMessage (commandCopyStateToOther);
    EXPECT_EQ (e.clickFlashOverlay.getBounds(), e.stateBButton.getBounds());
    EXPECT_EQ (e.clickFlashOverlay.repeatsLeft, 2);

    e.handleCommandMessage (commandSwitchStateSlot);
    EXPECT_EQ (value (ParamIds::inGainDb), 5.0f) << "B holds what A held";
    e.handleCommandMessage (commandCopyStateToOther);
    EXPECT_EQ (e.clickFlashOverlay.getBounds(), e.stateAButton.getBounds());
}

// Compares slot B's stored bytes before and after a refused copy. The flash is expected in both
// cases, so it doesn't tell whether the copy worked.
TEST_F (EditorCommandsTest, AFailedCopyChangesNothingButStillFlashes)
{
    auto& e = editor();
    juce::MemoryBlock slotBBefore, slotBAfter;
    // An ASSERT, because two blobs left empty by failed reads would compare as equal and hide a
    // fault.
    ASSERT_TRUE (scene.processor.readSlotBlob (1, slotBBefore));
    // A live state too large to be read back as a slot: the copy is refused.
    for (int i = 0; i < 300; ++i)
        scene.processor.apvts.state.appendChild (juce::ValueTree ("EXTRA"), nullptr);
    // Slot 0 is the active one, so its failed read confirms that the 300 children made the live
    // state too large. The buffer is only borrowed here; the read after the command fills it.
    ASSERT_FALSE (scene.processor.readSlotBlob (0, slotBAfter));

    e.handleCommandMessage (commandCopyStateToOther);
    ASSERT_TRUE (scene.processor.readSlotBlob (1, slotBAfter));
    EXPECT_EQ (slotBAfter, slotBBefore);
    EXPECT_TRUE (e.clickFlashOverlay.isVisible());
    EXPECT_EQ (e.clickFlashOverlay.getBounds(), e.stateBButton.getBounds());
    EXPECT_EQ (e.clickFlashOverlay.repeatsLeft, 2);
}

TEST_F (EditorCommandsTest, TheNameOpensTheBrowserWithoutAFlash)
{
    auto& e = editor();
    e.presetNameButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_NE (e.presetCallout.getComponent(), nullptr);
    EXPECT_FALSE (e.clickFlashOverlay.isVisible());

    // A command runs straight away, so the call-out pointer must be null here without another run
    // of the message loop.
    e.handleCommandMessage (commandTogglePresetMenu);
    EXPECT_EQ (e.presetCallout.getComponent(), nullptr) << "P closes it";
}

// The ids in use are offsets 1 to 4 and 10 to 13 from the base. Offsets 0, 5, 9 and 14 lie just
// outside those two ranges, where a wrong bound would show.
TEST_F (EditorCommandsTest, OtherIdsDoNothing)
{
    auto& e = editor();
    for (const int id : { 0, commandBase, commandBase + 5, commandBase + 9, commandBase + 14, -1 })
        e.handleCommandMessage (id);
    EXPECT_FALSE (e.clickFlashOverlay.isVisible());
    EXPECT_EQ (value (ParamIds::bypassOn), 0.0f);
    EXPECT_FALSE (e.advancedPanel.isVisible());
    EXPECT_EQ (scene.processor.getStateSlots().getActiveSlot(), 0);
}

//==============================================================================
// The info panel

TEST_F (EditorCommandsTest, TheLogoOpensAndClosesTheInfoPanel)
{
    auto& e = editor();
    e.infoPanelToggle.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_TRUE (e.infoPanelDismissLayer.isVisible());
    EXPECT_EQ (e.infoPanelDismissLayer.getBounds(), e.getLocalBounds());
    EXPECT_TRUE (e.animator.isAnimating (&e.infoPanel)) << "fading in";
    // The order from back to front must be controls, layer, panel, logo. With the layer behind a
    // control, a click there would not close the panel; with the logo behind the layer, it could
    // not be clicked.
    const auto layer = e.getIndexOfChildComponent (&e.infoPanelDismissLayer);
    EXPECT_GT (e.getIndexOfChildComponent (&e.infoPanel), layer);
    EXPECT_GT (e.getIndexOfChildComponent (&e.infoPanelToggle), e.getIndexOfChildComponent (&e.infoPanel));
    EXPECT_GT (layer, e.getIndexOfChildComponent (&e.inGainSlider)) << "the layer covers the controls";

    // Sent straight to the layer, so hitTest plays no part here; the next test covers it.
    e.infoPanelDismissLayer.mouseDown (mouseEvent (e.infoPanelDismissLayer, { 600.0f, 300.0f }, leftButton()));
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.infoPanelDismissLayer.isVisible());

    // A second opening checks that closing through the layer left the logo's toggle working.
    e.infoPanelToggle.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_TRUE (e.infoPanel.isVisible());
    e.infoPanelToggle.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (e.infoPanel.isVisible()) << "the logo closes it too";
}

// The layer fills the editor from its top left corner, so the panel's bounds can be used as layer
// coordinates unchanged.
TEST_F (EditorCommandsTest, TheLayerLetsThePanelsOwnClicksThrough)
{
    auto& e = editor();
    e.toggleInfoPanel();
    const auto panel = e.infoPanel.getBounds();
    auto& layer = e.infoPanelDismissLayer;
    EXPECT_FALSE (layer.hitTest (panel.getX(), panel.getY()));
    EXPECT_FALSE (layer.hitTest (panel.getRight() - 1, panel.getBottom() - 1));
    // getRight and getBottom are the first pixels outside. A panel at x 10 with width 100 covers
    // 10 to 109 and getRight gives 110, so this point belongs to the layer.
    EXPECT_TRUE (layer.hitTest (panel.getRight(), panel.getY()));
    EXPECT_TRUE (layer.hitTest (panel.getX(), panel.getBottom()));
    EXPECT_TRUE (layer.hitTest (panel.getX() - 1, panel.getCentreY()));
    EXPECT_TRUE (layer.hitTest (e.warmButton.getX(), e.warmButton.getY()));
}

TEST_F (EditorCommandsTest, WebButtonsOpenOnlyTheirPages)
{
    auto& e = editor();
    e.buttonClicked (&e.manualButton);
    e.buttonClicked (&e.websiteButton);
    // Stops before the entries are read, and the exact count shows that each click opened one page
    // and no more.
    ASSERT_EQ (opened.size(), 2);
    EXPECT_EQ (opened[0], ProductLinks::addressOf (ProductLinks::Page::manual));
    EXPECT_EQ (opened[1], ProductLinks::addressOf (ProductLinks::Page::website));
}

// With the flag set, clicks, commands and the info panel call must all return before touching the
// processor or a component.
TEST_F (EditorCommandsTest, NothingOnceTheEditorIsGoing)
{
    auto& e = editor();
    e.destroying = true;
    e.buttonClicked (&e.stateBButton);
    e.buttonClicked (&e.modeButton);
    e.handleCommandMessage (commandToggleBypass);
    e.handleCommandMessage (commandToggleAdvancedPanel);
    e.toggleInfoPanel();
    EXPECT_EQ (scene.processor.getStateSlots().getActiveSlot(), 0);
    EXPECT_EQ (value (ParamIds::mode), 0.0f);
    EXPECT_EQ (value (ParamIds::bypassOn), 0.0f);
    EXPECT_FALSE (e.advancedPanel.isVisible());
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.clickFlashOverlay.isVisible());
    // Puts the flag back, so the fixture destroys this editor from the same state as in the other
    // tests.
    e.destroying = false;
}
} // namespace
