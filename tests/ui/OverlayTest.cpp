/*
 * Steps two fading layers by calling their timers by hand and checks both their state and what
 * they paint. The overlay moves by a fixed 1/60 s a tick, so its tests count ticks; the background
 * layer measures elapsed time, so its fade test advances a ManualClock before each tick. A flash
 * begins with startFadeIn, turns to fading out at its peak, and then repeats or hides and stops
 * its timer. Painting is checked on snapshots, in part against another component that should look
 * the same.
 */
#include "common/ui/UiHarness.h"
#include "ui/EphemeralOverlay.h"
#include "ui/GritBackgroundLayer.h"
#include "ui/InfoPanel.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

// Ticks the overlay until its timer stops (at most `limit` ticks); counts ticks and peaks.
struct FadeRun
{
    int ticks = 0, peaks = 0;
};

FadeRun runUntilStopped (EphemeralOverlay& overlay, int limit = 500)
{
    FadeRun run;

    // The limit ends the loop if a fade never stops its timer; the tick count then fails the test
    // instead of hanging it.
    while (overlay.isTimerRunning() && run.ticks < limit)
    {
        // Read before the tick, because the tick itself may turn the fade round. A peak is counted
        // when the flag goes from false to true.
        const auto wasFadingOut = overlay.fadingOut;
        overlay.timerCallback();
        ++run.ticks;
        run.peaks += (! wasFadingOut && overlay.fadingOut) ? 1 : 0;
    }

    return run;
}

// The alpha as a component reads it back after storing it in 8 bits: 0.1111 x 255 = 28.3 becomes
// 28/255, about 0.1098.
float alphaStep (float alpha)
{
    return (float) juce::roundToInt (alpha * 255.0f) / 255.0f;
}

struct Flash
{
    int repeats, flashes, ticks;
};

class OverlayFlash : public ::testing::TestWithParam<Flash>
{
};

TEST_P (OverlayFlash, FlashesRepeatsTimes)
{
    // Fade times of 0 ms complete in one tick each: a flash is exactly two ticks.
    EphemeralOverlay overlay;
    overlay.fadeInMs = overlay.fadeOutMs = 0;
    // 0 and 1 both give a single flash, as the cases below show; from there on the number is the
    // count of flashes, so 3 takes 6 ticks.
    overlay.repeatsLeft = GetParam().repeats;
    overlay.startFadeIn();

    EXPECT_TRUE (overlay.isVisible());
    const auto run = runUntilStopped (overlay);
    EXPECT_EQ (run.peaks, GetParam().flashes);
    EXPECT_EQ (run.ticks, GetParam().ticks);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Overlay, OverlayFlash,
                          ::testing::Values (Flash { 0, 1, 2 }, Flash { 1, 1, 2 }, Flash { 3, 3, 6 }));

TEST (EphemeralOverlay, StartsHiddenAndTransparentAndLetsClicksThrough)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    // Both start as true, so the false values checked below must have been written by the overlay.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (EphemeralOverlay, FlashRisesLinearlyToItsPeakThenFades)
{
    EphemeralOverlay overlay;
    overlay.fadeInMs = 60;
    overlay.fadeOutMs = 260;
    overlay.peakAlpha = 0.4f;
    overlay.repeatsLeft = 1;
    overlay.startFadeIn();

    overlay.timerCallback();
    // One tick is 1/60 s of a 0.06 s rise to 0.4, which gives 0.4 x 0.278 = 0.111 before rounding
    // to 8 bits.
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaStep (0.4f * (1.0f / 60.0f) / 0.06f));

    // Starts at 1 for the tick already made above. Three ticks are 50 ms and four are 66.7, so the
    // peak comes on the fourth.
    int ticksToPeak = 1;
    while (! overlay.fadingOut)
        overlay.timerCallback(), ++ticksToPeak;

    EXPECT_EQ (ticksToPeak, 4) << "60 ms at 1/60 s a tick";
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaStep (0.4f));

    const auto run = runUntilStopped (overlay);
    // 260 ms are 15.6 ticks of 1/60 s.
    EXPECT_GE (run.ticks, 15);
    EXPECT_LE (run.ticks, 16) << "260 ms of fade-out";
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, HoldStaysAtThePeakUntilFadedOut)
{
    EphemeralOverlay overlay;
    overlay.holdMode = 1;
    overlay.fadeInMs = 0;
    overlay.peakAlpha = 0.6f;
    // Must have no effect: in hold mode the overlay stays at its peak with the timer stopped,
    // until startFadeOut is called.
    overlay.repeatsLeft = 3;
    overlay.startFadeIn();

    overlay.timerCallback();
    EXPECT_FALSE (overlay.isTimerRunning()) << "a 0 ms fade-in completes in one tick";
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaStep (0.6f));

    overlay.fadeOutMs = 100;
    overlay.startFadeOut();
    const auto run = runUntilStopped (overlay);
    EXPECT_EQ (run.peaks, 0) << "a hold overlay never repeats";
    // 100 ms are exactly 6 ticks, but a sum of float steps may fall just short and need a seventh.
    EXPECT_GE (run.ticks, 6);
    EXPECT_LE (run.ticks, 7);
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, LooksLikeItsFillTimesItsAlpha)
{
    // A snapshot ignores the alpha of the component it starts from: look through a parent.
    juce::Component parent;
    EphemeralOverlay overlay;
    parent.setSize (60, 40);
    parent.addChildComponent (overlay);
    overlay.setBounds (parent.getLocalBounds());
    overlay.setVisible (true);
    overlay.setAlpha (0.2f);

    const auto image = snapshot (parent);
    // The white fill has alpha 0x33 = 51, and the component's 0.2 brings it to 10.2 of 255.
    EXPECT_NEAR (pixelAt (image, 30, 20).getAlpha(), 0x33 * 0.2, 1.0) << "white at about 4 %";
    EXPECT_EQ (pixelAt (image, 30, 20).getRed(), 255);
    EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0) << "rounded corners";

    // With its rounding switched off, this corner is filled right out to its last pixel.
    overlay.corners.bottomRight = false;
    EXPECT_GT (pixelAt (snapshot (parent), 59, 39).getAlpha(), 0);
}

TEST (EphemeralOverlay, PanelLookPaintsTheStandardPanel)
{
    EphemeralOverlay overlay;
    InfoPanel panel;
    overlay.setBounds (0, 0, 90, 70);
    panel.setBounds (0, 0, 90, 70);
    overlay.setVisible (true);
    overlay.setAlpha (1.0f);
    overlay.panelStyle = true;

    EXPECT_TRUE (samePixels (snapshot (overlay), snapshot (panel)));

    // The panel look needs four rounded corners; with one of them square the overlay goes back to
    // its plain fill, even with panelStyle set.
    overlay.corners.topLeft = false;
    EXPECT_FALSE (samePixels (snapshot (overlay), snapshot (panel))) << "not all corners: a plain fill";
}

//==============================================================================
juce::Image twoColourImage()
{
    // The image is not cleared first, which is fine because the two fills below cover it
    // completely.
    juce::Image image (juce::Image::ARGB, 4, 2, false);
    image.clear ({ 0, 0, 2, 2 }, juce::Colours::blue);
    image.clear ({ 2, 0, 2, 2 }, juce::Colours::lime);
    return image;
}

TEST (GritBackgroundLayer, WithoutImagesPaintsSolidDarkGrey)
{
    GritBackgroundLayer layer;
    layer.setSize (50, 30);
    EXPECT_TRUE (layer.isOpaque());

    const auto image = snapshot (layer);
    for (auto p : { juce::Point<int> { 0, 0 }, { 25, 15 }, { 49, 29 } })
        EXPECT_EQ (pixelAt (image, p.x, p.y), juce::Colour (0xff1c1c1cu));
}

TEST (GritBackgroundLayer, StretchesTheBaseAndBlendsTheOverlayAboveAThreshold)
{
    GritBackgroundLayer layer;
    layer.setSize (80, 20);
    layer.baseImage = twoColourImage();

    auto image = snapshot (layer);
    // Stretched from 4 to 80 px, each source pixel is 20 wide. Points 5 and 75 lie in the
    // outermost ones, far from the blend where the colours meet at 40.
    EXPECT_EQ (pixelAt (image, 5, 10), juce::Colours::blue);
    EXPECT_EQ (pixelAt (image, 75, 10), juce::Colours::lime);

    juce::Image white (juce::Image::ARGB, 3, 3, false);
    white.clear (white.getBounds(), juce::Colours::white);
    layer.overlayImage = white;

    layer.overlayOpacity = 0.001f;
    EXPECT_EQ (pixelAt (snapshot (layer), 5, 10), juce::Colours::blue) << "at 0.001 the overlay is not drawn";

    layer.overlayOpacity = 0.5f;
    const auto blended = pixelAt (snapshot (layer), 5, 10);
    // Half-opaque white over blue lifts red from 0 to about 128 and leaves blue at 255.
    EXPECT_NEAR (blended.getRed(), 128, 2);
    EXPECT_EQ (blended.getBlue(), 255);

    layer.overlayOpacity = 3.0f;
    EXPECT_EQ (pixelAt (snapshot (layer), 5, 10), juce::Colours::white) << "opacity is clamped to 1";
}

TEST (GritBackgroundLayer, FadesLinearlyAndRestartsFromThePresentOpacity)
{
    ManualClock clock;
    GritBackgroundLayer layer;

    layer.fadeOverlayTo (1.0f);
    clock.advance (125);
    layer.timerCallback();
    EXPECT_FLOAT_EQ (layer.overlayOpacity, 0.5f);

    // A new fade starts from the present 0.5 and again takes the full 250 ms, so 125 ms later it
    // is at 0.25 and not yet at 0.
    layer.fadeOverlayTo (0.0f);
    clock.advance (125);
    layer.timerCallback();
    EXPECT_FLOAT_EQ (layer.overlayOpacity, 0.25f);
    EXPECT_TRUE (layer.isTimerRunning());

    clock.advance (125);
    layer.timerCallback();
    EXPECT_EQ (layer.overlayOpacity, 0.0f);
    EXPECT_FALSE (layer.isTimerRunning());
}

TEST (GritBackgroundLayer, LetsClicksThrough)
{
    GritBackgroundLayer layer;
    bool self = true, children = true;
    layer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
} // namespace
