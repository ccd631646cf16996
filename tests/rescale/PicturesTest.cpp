// What the shell draws: the menu rows with their corners, the resize button, the joined seam.
// With KAVRO_UI_SNAPSHOT_DIR set the pictures are kept (docs/ holds current ones).
#include "FakeHost.h"
#include "common/TempHome.h"
#include "rescale/JoinedUnderlay.h"
#include "rescale/SurfaceMenu.h"
#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::rescale;
using namespace kavro::test::ui;
using Display = qorRescale::Surface::Display;

// Holds the host by pointer because each test picks its own display. The host is destroyed before
// the queue is pumped and before the temporary home goes away.
class ShellPictures : public ::testing::Test
{
protected:
    // Two ticks confirm the opening request, without which showMenu() is ignored, and 250 ms
    // complete the fade. Where 100 % does not fit, the second tick also requests a smaller step,
    // so the menu stays closed and the caller has to confirm that step and call showMenu() again.
    void openMenuOn (const Display& display)
    {
        host = std::make_unique<FakeHost> (juce::Array<Display> { display });
        host->container.setTopLeftPosition (0, 0);
        host->open();
        host->ticks (2);
        host->surface().showMenu();
        host->clock.advance (250);
        host->tick();
    }

    // Runs the row's hover fade to its end through the row's own timer, which the host's ticks do
    // not drive. Until then its face is not yet the full hover colour that the tests compare with.
    void hover (qorRescale::Surface::Row& row)
    {
        row.mouseEnter (mouseEvent (row, { 10.0f, 10.0f }));
        host->clock.advance (250);
        row.timerCallback();
    }

    ~ShellPictures() override
    {
        host.reset();
        pumpMessages (20);
    }

    kavro::test::TempHome home;
    std::unique_ptr<FakeHost> host;
};

TEST_F (ShellPictures, FirstRowIsRoundedOnTopLastRowAtTheBottom)
{
    openMenuOn ({ { 0, 0, 1100, 700 }, { 0, 0, 1100, 700 } });
    auto& rows = host->surface().getMenu()->rows;
    ASSERT_EQ (rows.size(), 2u);
    // Hovering fills the faces with a known opaque colour, so a transparent pixel near a corner
    // can only come from the rounding.
    hover (*rows[0]);
    hover (*rows[1]);

    // Each row is drawn by itself, 80 x 32 px, so nothing of the menu behind it shows through the
    // corners. The points lie one pixel in from the edges.
    const auto first = snapshot (*rows[0]), second = snapshot (*rows[1]);
    EXPECT_EQ (pixelAt (first, 1, 1).getAlpha(), 0) << "rounded top corner";
    EXPECT_EQ (pixelAt (first, 1, 30), Palette::menuFaceHover) << "square bottom corner";
    EXPECT_EQ (pixelAt (second, 1, 1), Palette::menuFaceHover);
    EXPECT_EQ (pixelAt (second, 1, 30).getAlpha(), 0);

    keepSnapshot (snapshot (*host->surface().getMenu(), 2.0f), "scale-menu-two-rows");
}

TEST_F (ShellPictures, SingleRowIsRoundedAllRound)
{
    openMenuOn ({ { 0, 0, 600, 400 }, { 0, 0, 600, 400 } });
    host->ticks (3); // the shrink to 75 % is confirmed
    // The call in openMenuOn() came while the shrink was pending and had no effect, so the menu is
    // opened here for the first time.
    host->surface().showMenu();
    auto& rows = host->surface().getMenu()->rows;
    ASSERT_EQ (rows.size(), 1u);
    hover (*rows[0]);
    const auto image = snapshot (*rows[0]);
    for (auto corner : { juce::Point<int> (1, 1), { 78, 1 }, { 1, 30 }, { 78, 30 } })
        EXPECT_EQ (pixelAt (image, corner.x, corner.y).getAlpha(), 0);
}

TEST_F (ShellPictures, FourRowsWithTheCurrentStepMarked)
{
    openMenuOn ({ { 0, 0, 2560, 1440 }, { 0, 0, 2560, 1400 } });
    auto& rows = host->surface().getMenu()->rows;
    // 150 % is hovered while 100 % is the current step, so the picture shows both kinds of
    // highlight on different rows.
    hover (*rows[2]);
    const auto menu = snapshot (*host->surface().getMenu(), 2.0f);
    // The bar of the selected row 100%: (10, 8) in the row, 4 px down in the menu.
    EXPECT_EQ (pixelAt (menu, 2 * 11, 2 * (32 + 4 + 16)), juce::Colour (0xffd366acu));
    keepSnapshot (menu, "scale-menu-four-rows");

    // The whole editor with the menu open over it, left of the corner button.
    keepSnapshot (snapshot (host->surface()), "scale-menu-in-editor");
}

TEST_F (ShellPictures, ResizeButtonBrightensWhenHovered)
{
    qorRescale::Surface::ResizeButton button;
    button.setSize (28, 28);
    // Must exist before updateHover() starts the fade, so that the start time and the 250 ms
    // advance come from the same clock.
    ManualClock clock;
    const auto resting = snapshot (button, 4.0f);

    // An open menu keeps the button bright without a pointer over it. Setting the flag does not
    // start the fade, updateHover() does.
    button.menuOpen = true;
    button.updateHover();
    clock.advance (250);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_FALSE (button.isTimerRunning());
    const auto hovered = snapshot (button, 4.0f);

    // The strongest alpha in the picture stands for the drawing's opacity. Smoothed edges are
    // weaker than the strokes, so the maximum ignores them, and the fourfold scale gives the
    // strokes pixels that they cover fully.
    const auto brightest = [] (const juce::Image& image)
    {
        int best = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, (int) pixelAt (image, x, y).getAlpha());
        return best;
    };
    // 0.72 * 255 is 183.6, and the tolerance of 2 leaves room for rounding while drawing.
    EXPECT_NEAR (brightest (resting), 0.72 * 255, 2);
    EXPECT_EQ (brightest (hovered), 255);

    // On the editor's dark face, where it is seen.
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (Palette::nearBlack); }
    } backdrop;
    // 6 + 28 + 6 = 40: the button sits in the middle with an even margin.
    backdrop.setSize (40, 40);
    button.setTopLeftPosition (6, 6);
    backdrop.addAndMakeVisible (button);
    keepSnapshot (snapshot (backdrop, 4.0f), "resize-button-hovered");
}

// Two header buttons that touch read as one bar: at the editor's fractional scales their
// smoothed edges meet on a pixel that neither covers fully, and the underlay fills it.
TEST_F (ShellPictures, JoinedSeam)
{
    juce::Component parent;
    parent.setSize (220, 48);
    BarButton previous ("<", montserratFont (18.0f)), preset ("Default", montserratFont (18.0f));
    previous.menuStyle = preset.menuStyle = true;
    previous.forceLightText = preset.forceLightText = true;
    // The corners at the seam are square, otherwise the curves would leave gaps there that are not
    // the smoothing under test.
    previous.corners.topRight = previous.corners.bottomRight = false;
    preset.corners.topLeft = preset.corners.bottomLeft = false;
    previous.setBounds (9, 8, 40, 32);
    preset.setBounds (49, 8, 160, 32);
    qorRescale::JoinedUnderlay underlay;
    underlay.pairs[0] = { &previous, &preset };
    underlay.colour = Palette::menuFace;
    underlay.setInterceptsMouseClicks (false, false);
    underlay.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (previous);
    parent.addAndMakeVisible (preset);
    parent.addAndMakeVisible (underlay);
    // Added last, the underlay would cover the buttons. Behind the first child it lies below both
    // and shows only where they are not opaque.
    underlay.toBehind (&previous);

    for (const auto scale : { 0.75f, 1.5f })
    {
        const auto image = snapshot (parent, scale);
        // At 0.75 the edge falls at 36.75, so column 36 is covered to 75 % by one button and 25 %
        // by the other, which blend to about 81 %. At 1.5 it falls at 73.5, and two halves blend
        // to 75 %.
        const auto seam = (int) (49.0f * scale); // the column the seam runs through

        // Stays 1 px inside the buttons' top and bottom, whose smoothed outer edges are meant to
        // be translucent. The column on either side of the seam is checked as well.
        for (int y = juce::roundToInt (9.0f * scale); y < juce::roundToInt (39.0f * scale); ++y)
            for (int x = seam - 1; x <= seam + 1; ++x)
                EXPECT_TRUE (closeColours (pixelAt (image, x, y), Palette::menuFace))
                    << "at " << scale << ": " << x << ", " << y << " " << pixelAt (image, x, y).toDisplayString (true);
    }

    keepSnapshot (snapshot (parent, 3.0f), "joined-seam");
}
} // namespace
