/*
 * Tests the logo's hover highlight and the layer that closes the info panel on a click outside it,
 * without a window. Mouse handlers are called directly, and time is a manual clock plus a ticker
 * callback made by hand, so fades run in exact steps. The layer relies on its hitTest, which
 * refuses points on the visible panel and takes the others.
 */
#include "common/ui/UiHarness.h"
#include "editor/InfoPanelDismissLayer.h"
#include "editor/InfoPanelToggleButton.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

class InfoPanelToggleTest : public ::testing::Test
{
protected:
    InfoPanelToggleTest()
    {
        toggle.setSize (128, 64);
        toggle.setLookAndFeel (&look);
    }

    // JUCE requires that no component still uses a look-and-feel when it is deleted, so the look
    // is cleared before the members go.
    ~InfoPanelToggleTest() override { toggle.setLookAndFeel (nullptr); }

    void runFor (juce::uint32 ms)
    {
        // The clock moves first, so that the tick after it sees the new time.
        clock.advance (ms);
        QorUiTicker::getInstance().timerCallback();
    }

    juce::MouseEvent at() { return mouseEvent (toggle, { 64.0f, 32.0f }); }

    ManualClock clock;
    QorvaneHitboxLNF look;
    InfoPanelToggleButton toggle;
};

TEST_F (InfoPanelToggleTest, HighlightRisesAndFallsOverAQuarterSecond)
{
    toggle.mouseEnter (at());
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&toggle));
    runFor (125);
    EXPECT_NEAR (toggle.getHoverAmount(), 0.5f, 1.0e-4f);
    runFor (125);
    EXPECT_EQ (toggle.getHoverAmount(), 1.0f);
    EXPECT_FALSE (QorUiTicker::getInstance().isRegistered (&toggle)) << "on the ticker only while it fades";

    toggle.mouseExit (at());
    runFor (250);
    EXPECT_EQ (toggle.getHoverAmount(), 0.0f);
}

TEST_F (InfoPanelToggleTest, LeavingHalfwayFallsFromTheAmountReached)
{
    toggle.mouseEnter (at());
    runFor (125);
    toggle.mouseExit (at());
    // The rise got to 0.5. The fall takes a full 250 ms from there, so after 125 ms it is at 0.25
    // and not yet at 0.
    runFor (125);
    EXPECT_NEAR (toggle.getHoverAmount(), 0.25f, 1.0e-4f);
    runFor (125);
    EXPECT_EQ (toggle.getHoverAmount(), 0.0f);
}

TEST_F (InfoPanelToggleTest, PaintsOnlyTheHighlight)
{
    EXPECT_EQ (countPixels (snapshot (toggle), juce::Colours::transparentBlack), 128 * 64) << "invisible at rest";
    toggle.mouseDown (mouseEvent (toggle, { 64.0f, 32.0f }, leftButton()));
    runFor (250);
    EXPECT_EQ (pixelAt (snapshot (toggle), 64, 32).getAlpha(), juce::roundToInt (0.8f * 255.0f));
    toggle.mouseUp (mouseEvent (toggle, { 64.0f, 32.0f }));
}

TEST (InfoPanelDismissLayer, ClicksOutsideThePanelCloseIt)
{
    juce::Component panel;
    panel.setBounds (8, 72, 240, 288);
    InfoPanelDismissLayer layer;
    layer.setBounds (0, 0, 800, 480);
    layer.panel = &panel;
    int dismissals = 0;
    layer.onDismiss = [&dismissals] { ++dismissals; };

    EXPECT_FALSE (layer.isVisible()) << "hidden until the panel opens";
    EXPECT_FALSE (layer.getWantsKeyboardFocus());
    EXPECT_FALSE (layer.getMouseClickGrabsKeyboardFocus());

    panel.setVisible (true);
    EXPECT_FALSE (layer.hitTest (8, 72)) << "the panel's own clicks pass through";
    // The panel covers x 8 to 247 and y 72 to 359: its position plus its size is already outside.
    // So (247, 359) is its last pixel, and x 248 or y 360 belongs to the layer.
    EXPECT_FALSE (layer.hitTest (247, 359));
    EXPECT_TRUE (layer.hitTest (248, 100));
    EXPECT_TRUE (layer.hitTest (100, 360));
    EXPECT_TRUE (layer.hitTest (400, 20));

    panel.setVisible (false);
    EXPECT_TRUE (layer.hitTest (100, 100)) << "a hidden panel takes nothing";

    layer.mouseDown (mouseEvent (layer, { 400.0f, 300.0f }, leftButton()));
    EXPECT_EQ (dismissals, 1);
    // With no callback set a click has to do nothing; calling an empty std::function would throw.
    layer.onDismiss = nullptr;
    layer.mouseDown (mouseEvent (layer, { 400.0f, 300.0f }, leftButton()));
}
} // namespace
