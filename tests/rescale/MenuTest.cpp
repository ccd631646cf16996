/*
 * Checks the scale menu's life from button click to teardown, and the underlay that fills the seam
 * between two touching buttons. The menu tests share a fixture that opens an editor in a FakeHost
 * and ticks it until its first request is confirmed, because a pending request blocks the menu.
 * Time stands still until a test advances the host's clock, and a tick then lets the surface act
 * on it. Menu states run closed, opening, open, closing and back to closed, with a fade in each of
 * the two middle steps. Steps that JUCE completes through its message queue need pumpMessages()
 * before they can be checked.
 */
#include "FakeHost.h"
#include "common/TempHome.h"
#include "rescale/JoinedUnderlay.h"
#include "rescale/SurfaceMenu.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::rescale;
using namespace kavro::test::ui;
using Display = qorRescale::Surface::Display;
using Surface = qorRescale::Surface;

// The largest step, 200 %, is 1600 x 960 and fits here, so the menu offers all four rows.
const Display roomy { { 0, 0, 2560, 1440 }, { 0, 0, 2560, 1400 } };
// 100 % is 800 x 480 and fits, while the 1200 px of 150 % are wider than the display.
const Display upTo100 { { 0, 0, 1100, 700 }, { 0, 0, 1100, 700 } };

// Opens the editor in the constructor, so each test body starts with a confirmed step and a closed
// menu. A display too small for 100 % needs more than the two ticks of a plain confirmation: the
// shrink to a smaller step is a second request with its own two detections.
class MenuTest : public ::testing::Test
{
protected:
    explicit MenuTest (const Display& display = roomy) : host (juce::Array<Display> { display })
    {
        host.container.setTopLeftPosition (0, 0);
        host.open();
        host.ticks (5); // confirmed, and shrunk where the display is small
    }

    // The editor goes first and the queue is pumped after it, so messages left over from a test,
    // such as the end of a modal state, are handled before the next test starts.
    ~MenuTest() override
    {
        host.editor.reset();
        pumpMessages (20);
    }

    Surface& surface() { return host.surface(); }

    // 250 ms is the whole length of a fade: after 125 ms the alpha is 0.5. One tick after it is
    // enough to end the fade and move the state on.
    void runFade()
    {
        host.clock.advance (250);
        host.tick();
    }

    // Needs a menu that exists: getMenu() is null once the menu is torn down.
    std::vector<juce::String> rowNames()
    {
        std::vector<juce::String> names;
        for (auto& row : surface().getMenu()->rows)
            names.push_back (row->getName());
        return names;
    }

    // Declared before the host, so the temporary home is in place before the editor looks for its
    // settings and outlives it on destruction.
    kavro::test::TempHome home;
    FakeHost host;
};

struct RowsCase
{
    const char* name;
    Display display;
    std::vector<juce::String> rows;
};

class MenuRowsTest : public MenuTest, public ::testing::WithParamInterface<RowsCase>
{
protected:
    // GetParam() is static and gtest sets the parameter before it builds the fixture, so it can be
    // read here, ahead of the WithParamInterface base's own construction.
    MenuRowsTest() : MenuTest (GetParam().display) {}
};

TEST_P (MenuRowsTest, AllowedStepsBecomeRowsWithCornerFlags)
{
    surface().showMenu();
    ASSERT_NE (surface().getMenu(), nullptr);
    EXPECT_EQ (rowNames(), GetParam().rows);

    auto& rows = surface().getMenu()->rows;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // A single row is first and last at once, so both flags are set on it.
        EXPECT_EQ (rows[i]->isFirst, i == 0);
        EXPECT_EQ (rows[i]->isLast, i + 1 == rows.size());
    }
    // 32 px for each row plus 8 px for the menu's edges: four rows give 4 * 32 + 8 = 136.
    EXPECT_EQ (surface().getMenu()->getHeight(), (int) rows.size() * 32 + 8);
}

// No step fits the tiny display, yet the menu keeps the smallest one, so it has a row to show.
INSTANTIATE_TEST_SUITE_P (Displays, MenuRowsTest,
                          ::testing::Values (RowsCase { "roomy", roomy, { "75%", "100%", "150%", "200%" } },
                                             RowsCase { "upTo100", upTo100, { "75%", "100%" } },
                                             RowsCase { "tiny", tiny, { "75%" } }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (MenuTest, BoxSitsLeftOfTheButtonAtTheMenuSizeAndStaysOnTop)
{
    surface().showMenu();
    auto* box = surface().getMenuBox();
    ASSERT_NE (box, nullptr);
    // The right edge, 680 + 80 = 760, ends 4 px before the resize button at x = 764, and the
    // bottom edge, 336 + 136 = 472, stays 8 px above the content's lower edge.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (680, 336, 80, 136));
    EXPECT_EQ (box->getParentComponent(), surface().getContent());

    // The bottom edge is what stays put: with a height of 300 the top becomes 472 - 300 = 172.
    // Position and width of the request are dropped.
    box->setBounds (10, 10, 200, 300); // moves are undone, the height is kept
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (680, 172, 80, 300));
    box->setBounds (680, 336, 80, 136);

    juce::Component overlay;
    surface().getContent()->addAndMakeVisible (overlay);
    overlay.toFront (false);
    EXPECT_EQ (surface().getContent()->getChildren().getLast(), box) << "overlays stay below the menu";
    surface().getContent()->removeChildComponent (&overlay);
}

// Follows the opening fade on the fake clock. The surface's timer runs at 16 ms while something
// fades and returns to 200 ms at rest. The interval is only read here, since the ticks are called
// by hand.
TEST_F (MenuTest, OpensModalAndFadesIn)
{
    surface().showMenu();
    auto* box = surface().getMenuBox();
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    EXPECT_TRUE (surface().getResizeButton().menuOpen);
    EXPECT_FLOAT_EQ (box->getAlpha(), 0.0f);
    EXPECT_EQ (surface().getTimerInterval(), 16);

    host.clock.advance (125);
    host.tick();
    EXPECT_NEAR (box->getAlpha(), 0.5f, 0.01f);
    // This brings the time since opening to 375 ms, past the end of the fade, and the alpha must
    // stop at 1.
    runFade();
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpen);
    EXPECT_EQ (surface().getTimerInterval(), 200);
}

// The millisecond counter wraps after 49.7 days of uptime: fades that span the wrap still end.
TEST_F (MenuTest, FadesEndAcrossTheMillisecondCounterWrap)
{
    auto& button = surface().getResizeButton();
    host.clock.advance (0xffffffffu - host.clock.now() - 100); // 100 ms before the wrap
    surface().showMenu();
    // The hover fade runs on the button's own timer. host.tick() reaches the surface alone, so the
    // button's callback is called separately below.
    ASSERT_TRUE (button.isTimerRunning());

    // The counter goes from 0xffffffff - 100 to 24. The unsigned difference is still 125 ms, half
    // a fade, whereas comparing with a precomputed end time would go wrong at the wrap.
    host.clock.advance (125);
    host.tick();
    button.timerCallback();
    EXPECT_NEAR (surface().getMenuBox()->getAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR (button.getHoverAmount(), 0.5f, 0.01f);

    runFade();
    button.timerCallback();
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpen);
    EXPECT_EQ (surface().getTimerInterval(), 200);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_FALSE (button.isTimerRunning()) << "the hover fade ends";
}

TEST_F (MenuTest, SameStepsReuseTheBoxOtherStepsRebuildIt)
{
    surface().showMenu();
    // A SafePointer becomes null when its component is deleted. A raw pointer could not tell a
    // kept box from a new one at the same address.
    juce::Component::SafePointer<juce::Component> first (surface().getMenuBox());
    surface().closeMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    surface().showMenu(); // during the closing fade
    EXPECT_EQ (surface().getMenuBox(), first.getComponent());
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);

    surface().closeMenu();
    // Fewer steps fit now, so the rows of the fading box no longer match and it must be replaced,
    // even though it is still closing.
    host.displays = { upTo100 };
    surface().showMenu();
    EXPECT_EQ (first.getComponent(), nullptr) << "the old box is deleted";
    EXPECT_EQ (rowNames(), (std::vector<juce::String> { "75%", "100%" }));
}

TEST_F (MenuTest, ClosingFadeEndsInTeardownAndLeavesTheModalState)
{
    surface().showMenu();
    runFade();
    juce::Component::SafePointer<juce::Component> box (surface().getMenuBox());
    surface().closeMenu();
    EXPECT_FALSE (surface().getResizeButton().menuOpen);
    // Pumping delivers the end of the modal state but does not move the fake clock, so the fade
    // stands still and the box must still exist.
    pumpMessages (20);
    EXPECT_FALSE (box->isCurrentlyModal()) << "the modal state ends from the message queue";
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing) << "losing the modal state while closing changes nothing";
    runFade();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (box.getComponent(), nullptr);
    EXPECT_EQ (surface().getMenu(), nullptr);
}

// Here the modal state ends without closeMenu(), as when other code dismisses modal components. An
// open menu has to notice this by the next tick, or it would stay visible without receiving
// outside clicks or Escape.
TEST_F (MenuTest, OpenMenuThatLosesTheModalStateCloses)
{
    surface().showMenu();
    runFade();
    surface().getMenuBox()->exitModalState (0);
    host.tick();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
}

TEST_F (MenuTest, ButtonClickWhileOpenCloses)
{
    surface().showMenu();
    surface().getResizeButton().triggerClick();
    // triggerClick() posts a message instead of clicking at once, so the click happens while the
    // queue is pumped.
    pumpMessages (20);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
}

// The press that closes the menu lands outside the modal box and does not reach the button, but
// the drag and release after it may. They must neither click the button nor show it as pressed.
TEST_F (MenuTest, ReleaseWithoutAPressOnTheButtonDoesNotClick)
{
    int clicks = 0;
    auto& button = surface().getResizeButton();
    // Takes the place of any handler the button has, so a click would be counted here and not act
    // on the menu.
    button.onClick = [&] { ++clicks; };
    button.mouseUp (mouseEvent (button, { 14.0f, 14.0f }));
    EXPECT_EQ (clicks, 0);
    button.mouseDrag (mouseEvent (button, { 14.0f, 14.0f }, leftButton(), true));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST_F (MenuTest, EscapeClosesOtherKeysPassOn)
{
    surface().showMenu();
    auto* box = surface().getMenuBox();
    // Returning false tells JUCE that the key was not used, so it can be offered elsewhere. Return
    // does not pick a row either.
    EXPECT_FALSE (box->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
}

TEST_F (MenuTest, ClickOutsideTheBoxCloses)
{
    surface().showMenu();
    // JUCE calls this on the modal component when a click lands outside it.
    surface().getMenuBox()->inputAttemptWhenModal();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
}

TEST_F (MenuTest, RowClickClosesAndRequestsThatStepSavedOnlyWhenConfirmed)
{
    surface().showMenu();
    runFade();
    // On the roomy display the rows are 75, 100, 150 and 200 %, so index 2 is 150 % and the editor
    // becomes 800 * 1.5 = 1200 px wide at once.
    surface().getMenu()->rows[2]->onClick();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    EXPECT_EQ (surface().getPendingPercent(), 150);
    EXPECT_EQ (host.editor->getWidth(), 1200);
    EXPECT_EQ (savedScalePercent(), "");
    // Two ticks of 200 ms do two things: they give the two detections that confirm the step, and
    // their 400 ms outlast the closing fade.
    host.ticks (2);
    EXPECT_EQ (savedScalePercent(), "150");
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
}

TEST_F (MenuTest, ClicksDuringARequestOrAnotherModalAreIgnored)
{
    surface().setScalePercent (150, true);
    surface().showMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    host.ticks (2);

    juce::Component dialog;
    dialog.enterModalState (false);
    surface().showMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    // Leaving the modal state counts at once for showMenu(), without pumping messages.
    dialog.exitModalState (0);
    surface().showMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
}

TEST_F (MenuTest, RowsMarkTheCurrentStep)
{
    surface().showMenu();
    // The home holds no settings file, so the editor stands at 100 %.
    for (auto& row : surface().getMenu()->rows)
        EXPECT_EQ (row->selected, row->step == 100) << row->getName();
}

// Nothing fits the tiny display, so the fit check falls back to the smallest step, 75 %. The menu
// closes with it, since its rows were built for the display before.
TEST_F (MenuTest, FitCheckClosesTheMenu)
{
    surface().showMenu();
    runFade();
    host.displays = { tiny }; // the window moved to a smaller display
    host.tick();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    EXPECT_EQ (surface().getPendingPercent(), 75);
}

// No tick runs between the resize and the checks: unlike closeMenu(), this path skips the closing
// fade and deletes the box immediately.
TEST_F (MenuTest, ContentResizeTearsTheMenuDownAtOnce)
{
    surface().showMenu();
    surface().getContent()->setSize (400, 240);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

//==============================================================================
struct SeamCase
{
    const char* name;
    juce::Rectangle<int> left, right;
    bool drawn;
};

class JoinedUnderlayTest : public ::testing::TestWithParam<SeamCase> {};

TEST_P (JoinedUnderlayTest, FillsTheSeamOfTouchingButtonsOnly)
{
    // The components are not added to the parent and the buttons are not drawn. The underlay works
    // from their bounds alone, so each coloured pixel counted below is its own.
    juce::Component parent, left, right;
    parent.setSize (200, 60);
    left.setBounds (GetParam().left);
    right.setBounds (GetParam().right);
    qorRescale::JoinedUnderlay underlay;
    underlay.setBounds (parent.getLocalBounds());
    underlay.colour = juce::Colour (0xff383838u);
    underlay.pairs[1] = { &left, &right };
    // A pair with a missing button must be skipped without being read.
    underlay.pairs[2] = { &left, nullptr };

    const auto image = snapshot (underlay);
    const auto seam = countPixels (image, underlay.colour);
    // The seam is two columns wide, the last of the left button and the first of the right one: 2
    // * 24 = 48 pixels.
    EXPECT_EQ (seam, GetParam().drawn ? 2 * GetParam().left.getHeight() : 0);
    if (GetParam().drawn)
    {
        // With the left button ending at x = 50 the strip covers columns 49 and 50. Equal counts
        // for strip and image mean that nothing is painted outside it.
        const juce::Rectangle<int> strip (GetParam().left.getRight() - 1, GetParam().left.getY(), 2, GetParam().left.getHeight());
        EXPECT_EQ (countPixels (image, underlay.colour, strip), seam);
    }
}

// Touching means that one right edge equals the other left edge and that top and height agree.
// Each refused case breaks one of these by a single pixel.
INSTANTIATE_TEST_SUITE_P (Pairs, JoinedUnderlayTest,
                          ::testing::Values (SeamCase { "touching", { 10, 10, 40, 24 }, { 50, 10, 60, 24 }, true },
                                             SeamCase { "onePixelApart", { 10, 10, 40, 24 }, { 51, 10, 60, 24 }, false },
                                             SeamCase { "differentHeights", { 10, 10, 40, 24 }, { 50, 10, 60, 23 }, false },
                                             SeamCase { "differentTops", { 10, 10, 40, 24 }, { 50, 11, 60, 24 }, false }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
