// The stage toggle on a real window: hovering fades it, and an idle button is never repainted.
#include "common/ui/UiHarness.h"
#include "ui/AnimatedKavroTextButton.h"
#include "ui/KavroButtonLAF.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

// Counts the calls that reach paintButton and then draws as usual, so a repaint shows up as a
// number.
struct CountingButton : AnimatedKavroTextButton
{
    CountingButton() : AnimatedKavroTextButton ("grit") {}

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        ++paints;
        AnimatedKavroTextButton::paintButton (g, highlighted, down);
    }

    int paints = 0;
};

TEST (AnimatedKavroTextButtonWindow, HoverFadesAndIdleTicksPaintNothing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";

    // Locals are destroyed in reverse order: the window goes before the button it shows, and the
    // button before the look it points to.
    ManualClock clock;
    KavroButtonLAF look;
    CountingButton button;
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 100, 40);
    DesktopWindow window (button);
    const auto tick = [&] (juce::uint32 ms) { clock.advance (ms); QorUiTicker::getInstance().timerCallback(); pumpMessages (30); };

    tick (0);
    tick (16);
    // Drops the paints caused by opening the window. Every tick below also pumps messages, so a
    // pending repaint would be carried out and counted.
    button.paints = 0;
    for (int i = 0; i < 5; ++i)
        tick (16);
    EXPECT_EQ (button.paints, 0) << "an idle button costs no repaint";

    window.moveTo ({ 50.0f, 20.0f });
    tick (0);
    tick (250);
    EXPECT_EQ (button.currentBackground, juce::Colours::white);
    EXPECT_EQ (button.currentText, Palette::nearBlack);
    EXPECT_GT (button.paints, 0);

    // x 150 lies beyond the button's width of 100, so the pointer has left it and the face must
    // fade back.
    window.moveTo ({ 150.0f, 20.0f });
    tick (0);
    tick (250);
    EXPECT_EQ (button.currentBackground, Palette::buttonFace);
    button.setLookAndFeel (nullptr);
}
} // namespace
