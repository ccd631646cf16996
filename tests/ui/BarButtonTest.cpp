/*
 * Checks how a BarButton reacts, fades and draws without a window: mouse handlers are called
 * directly, and a manual clock plus direct calls of the shared ticker's callback move the hover
 * fade on. A mouse event or animateHoverTo puts the button on the ticker, and the button leaves it
 * when the fade ends. The paint tests extend the same fixture and read pixels from snapshots at a
 * chosen hover amount; the text tests count pixels of an exact colour and need no clock. The
 * ticker is one shared instance, so a test must leave it empty for the next.
 */
#include "common/ui/UiHarness.h"
#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

class BarButtonTest : public ::testing::Test
{
protected:
    BarButtonTest()
    {
        button.setSize (120, 40);
        // With toggling on, a popup click that slipped through as an ordinary click would show up
        // in the toggle state as well as in the click count.
        button.setClickingTogglesState (true);
        button.onClick = [this] { ++clicks; };
        button.onPopupClick = [this] (const juce::MouseEvent&) { ++popupClicks; };
    }

    // Gives a fade still under way its full 250 ms, then checks the ticker. The button is still
    // alive in this body, so an empty ticker means the fade's end removed it and not the button's
    // destructor.
    ~BarButtonTest() override
    {
        runFor (250);
        EXPECT_EQ (QorUiTicker::getInstance().getNumClients(), 0) << "a finished fade leaves the ticker";
    }

    // Runs the ticker until the hover fade has had `ms` milliseconds.
    void runFor (juce::uint32 ms)
    {
        // The clock moves before the callback, so that one callback sees the whole step: runFor
        // (250) is a single tick that ends the fade, not a series of small ones.
        clock.advance (ms);
        QorUiTicker::getInstance().timerCallback();
    }

    juce::MouseEvent at (juce::ModifierKeys mods = {}) { return mouseEvent (button, { 60.0f, 20.0f }, mods); }

    // Declared before the button, so the manual time is in place when the button is built and
    // until it is gone.
    ManualClock clock;
    BarButton button { "Preset", montserratFont (18.0f) };
    int clicks = 0, popupClicks = 0;
};

TEST_F (BarButtonTest, PopupClickNeitherTogglesNorClicks)
{
    // Both ways to ask for a popup: the right button, and the left button with Ctrl held. One
    // report from each makes the two popup clicks expected below.
    for (auto mods : { rightButton(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
    {
        button.mouseDown (at (mods));
        button.mouseUp (at (mods));
    }

    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (popupClicks, 2);
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
}

TEST_F (BarButtonTest, PopupClickWithoutCallbackOnlyLightsTheButton)
{
    // An empty callback must not be called, and the press must not fall back to an ordinary click
    // either. What remains is the hover fade, which the press itself starts, as there is no
    // mouseEnter here.
    button.onPopupClick = nullptr;
    button.mouseDown (at (rightButton()));
    button.mouseUp (at (rightButton()));

    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&button));
    runFor (250);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_FALSE (QorUiTicker::getInstance().isRegistered (&button)) << "the button leaves the ticker when its fade ends";
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (clicks, 0);
}

TEST_F (BarButtonTest, MenuHoverLockKeepsTheButtonLitUntilReleased)
{
    button.mouseEnter (at());
    runFor (250);
    ASSERT_EQ (button.getHoverAmount(), 1.0f);

    // With this property set, mouseExit starts no fade back, so the amount is still 1 after a full
    // 250 ms. An explicit animateHoverTo gets past the lock: the property is still set when the
    // button goes dark below.
    button.getProperties().set ("menuHoverLock", true);
    button.mouseExit (at());
    runFor (250);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);

    button.animateHoverTo (0.0f);
    runFor (250);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);
}

TEST_F (BarButtonTest, LeavingSoonFadesBackFromWhereTheFadeGot)
{
    button.mouseEnter (at());
    runFor (100);
    // 100 of 250 ms is t = 0.4, and smoothstep gives 0.4 * 0.4 * (3 - 2 * 0.4) = 0.352.
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 0.352f);

    button.mouseExit (at());
    // The way back starts at 0.352 and takes a full 250 ms again, whatever distance is left. Half
    // of that time gives smoothstep 0.5, so 0.352 * 0.5 = 0.176.
    runFor (125);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 0.176f);
    // 125 + 124 = 249 ms: the amount is tiny but above zero, and the button must still be on the
    // ticker. The last millisecond ends both.
    runFor (124);
    EXPECT_GT (button.getHoverAmount(), 0.0f);
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&button));
    runFor (1);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);
    EXPECT_FALSE (QorUiTicker::getInstance().isRegistered (&button));
}

TEST_F (BarButtonTest, SetFontHeightUsesMontserratMedium)
{
    // Starts from another typeface, so the check shows that setFontHeight replaces the whole font
    // and not just its height.
    button.font = jostFont (30.0f);
    button.setFontHeight (15.0f);
    EXPECT_EQ (button.font.getTypefacePtr(), montserratMediumTypeface());
    EXPECT_FLOAT_EQ (button.font.getHeight(), 15.0f);
}

TEST_F (BarButtonTest, DestroyedWhileFadingLeavesTheTicker)
{
    auto fading = std::make_unique<BarButton> ("x", montserratFont (15.0f));
    fading->animateHoverTo (1.0f);
    // Makes sure the fade is really running; otherwise the empty ticker after the reset would
    // prove nothing.
    ASSERT_TRUE (QorUiTicker::getInstance().isRegistered (fading.get()));
    fading.reset();
    EXPECT_EQ (QorUiTicker::getInstance().getNumClients(), 0);
}

//==============================================================================
// Painting

class BarButtonPaint : public BarButtonTest
{
protected:
    BarButtonPaint()
    {
        // Without text, a pixel in the middle shows the bare face.
        button.setButtonText ({});
    }

    // Moves the fade towards full in steps of 1 ms and takes the picture at the first step that
    // reaches the amount: 0.5 is met after about 125 ms, 1 after 250. It starts from the present
    // amount, so a button that is already further on is drawn as it is.
    juce::Image hoverTo (float amount)
    {
        // Run the fade to the point where the smoothstep gives `amount`.
        button.animateHoverTo (1.0f);
        auto ms = 0u;
        // The limit of 250 steps ends the loop even if the amount is not reached.
        while (ms < 250 && button.getHoverAmount() < amount)
            runFor (1), ++ms;
        return snapshot (button);
    }
};

TEST_F (BarButtonPaint, CornersOutsideTheOutlineStayTransparent)
{
    auto image = snapshot (button);
    keepSnapshot (image, "bar-button-plain");
    // (0, 0) and (119, 39) are the first and last pixels of the 120 by 40 button, where rounded
    // corners leave nothing drawn.
    EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 119, 39).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 60, 20), Palette::buttonFace);

    // Clearing one flag squares that corner alone: the top right one stays rounded.
    button.corners.topLeft = false;
    image = snapshot (button);
    EXPECT_EQ (pixelAt (image, 0, 0), Palette::buttonFace);
    EXPECT_EQ (pixelAt (image, 119, 0).getAlpha(), 0);

    button.corners.radius = 0.0f;
    // The flag is set again, so the filled corner pixel below comes from the radius and not from a
    // squared corner.
    button.corners.topLeft = true;
    image = snapshot (button);
    EXPECT_EQ (pixelAt (image, 119, 39), Palette::buttonFace) << "radius 0 fills a plain rectangle";
}

TEST_F (BarButtonPaint, HoverOutlineAlphaFollowsTheHoverAmount)
{
    const auto lit = hoverTo (1.0f);
    keepSnapshot (lit, "bar-button-hover");
    EXPECT_EQ (pixelAt (lit, 60, 0), juce::Colours::white) << "full hover: an opaque white line";
    EXPECT_EQ (pixelAt (lit, 60, 20), Palette::buttonFace);

    // Back to zero first: hoverTo would find an amount of 1 already above 0.5, stop at once and
    // return the fully lit picture.
    button.animateHoverTo (0.0f);
    runFor (250);
    const auto half = hoverTo (0.5f);
    // The expected colour uses the amount the fade really reached, which may lie slightly above
    // 0.5. White with that alpha over the face is what the line should look like, give or take 2
    // for rounding.
    const auto expected = Palette::buttonFace.overlaidWith (
        juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (button.getHoverAmount() * 255.0f)));
    const auto seen = pixelAt (half, 60, 0);
    EXPECT_NEAR (seen.getRed(), expected.getRed(), 2);
    EXPECT_GT (seen.getRed(), Palette::buttonFace.getRed());
    // Together with the check above this puts the line strictly between the bare face and a nearly
    // white one, so neither a missing nor a full outline passes.
    EXPECT_LT (seen.getRed(), 0xf0);
}

TEST_F (BarButtonPaint, OnlyThePlainLookDrawsAHoverOutline)
{
    button.hoverOutline = false;
    EXPECT_EQ (pixelAt (hoverTo (1.0f), 60, 0), Palette::buttonFace);

    button.hoverOutline = true;
    button.accentStyle = true;
    // A plain snapshot is enough: the hoverTo above left the button fully hovered. The accent look
    // must show its bare face at the top edge although the outline is switched on.
    EXPECT_EQ (pixelAt (snapshot (button), 60, 0), Palette::buttonFace);
}

TEST_F (BarButtonPaint, RadiusZeroStrokesAPlainRectangle)
{
    button.corners.radius = 0.0f;
    const auto image = hoverTo (1.0f);

    for (auto corner : { juce::Point<int> { 0, 0 }, { 119, 39 } })
    {
        // Full alpha in the first and last pixel shows the face fills the corners; a red value
        // above that of the face shows the white line runs through them too.
        EXPECT_EQ (pixelAt (image, corner.x, corner.y).getAlpha(), 255) << corner.toString();
        EXPECT_GT (pixelAt (image, corner.x, corner.y).getRed(), Palette::buttonFace.getRed()) << "the outline reaches the corner";
    }
}

// Each row sets flags on a new button at rest and names the face expected in its middle. The rows
// also fix which flag wins: accent beats menu, and custom colours replace the accent face. A
// disabled menu button keeps its resting face.
TEST_F (BarButtonPaint, FacesOfTheLooks)
{
    struct Look { const char* name; std::function<void (BarButton&)> set; juce::Colour face; };
    const Look looks[] = {
        { "plain", [] (BarButton&) {}, Palette::buttonFace },
        { "accent", [] (BarButton& b) { b.accentStyle = true; }, Palette::buttonFace },
        { "accent, custom", [] (BarButton& b) { b.accentStyle = b.useCustomColours = true; b.customBackground = Palette::accent; }, Palette::accent },
        { "accent wins over menu", [] (BarButton& b) { b.accentStyle = b.menuStyle = true; }, Palette::buttonFace },
        { "menu at rest", [] (BarButton& b) { b.menuStyle = true; }, Palette::menuFace },
        { "menu disabled", [] (BarButton& b) { b.menuStyle = true; b.setEnabled (false); }, Palette::menuFace },
    };

    for (const auto& look : looks)
    {
        // A new button for each row, so flags from one look can't leak into the next.
        BarButton b ({}, montserratFont (15.0f));
        b.setSize (80, 30);
        look.set (b);
        EXPECT_EQ (pixelAt (snapshot (b), 40, 15), look.face) << look.name;
    }
}

TEST_F (BarButtonPaint, HoverBlendsTheMenuAndCustomFaces)
{
    button.menuStyle = true;
    EXPECT_EQ (pixelAt (hoverTo (1.0f), 60, 20), Palette::menuFaceHover);

    button.menuStyle = false;
    // The hover is still at 1 from the menu check, so the face must already be the hover colour in
    // full, with no new fade.
    button.accentStyle = button.hoverToCustom = true;
    button.hoverColour = Palette::accentHover;
    EXPECT_EQ (pixelAt (snapshot (button), 60, 20), Palette::accentHover);
}
} // namespace

//==============================================================================
// Text

class BarButtonText : public ::testing::Test
{
protected:
    // The text fixture has no clock and starts no fade, so its buttons are drawn at rest.
    BarButtonText()
    {
        button.setSize (160, 40);
    }

    // Pixels drawn exactly in the colour: the insides of the thick strokes.
    int textPixels (juce::Colour colour) { return countPixels (snapshot (button), colour); }

    // Large bold capitals have strokes thick enough to hold pixels of the pure text colour; thin
    // ones would be mostly blended edges.
    BarButton button { "HHHH", montserratBoldFont (30.0f) };
};

// The rows fix the order of the rules. In the accent look a custom text colour holds even when
// disabled, and forced light text beats the dimming. In the menu look being on, selected or forced
// light gives cream, but a disabled button goes back to dark text even when it is on.
TEST_F (BarButtonText, ColourOfEachLookAndState)
{
    struct Case { const char* name; std::function<void (BarButton&)> set; juce::Colour text; };
    const juce::Colour green { 0xff00ff00u };
    const Case cases[] = {
        { "plain", [] (BarButton&) {}, juce::Colours::white },
        { "accent", [] (BarButton& b) { b.accentStyle = true; }, juce::Colours::white },
        { "accent, disabled", [] (BarButton& b) { b.accentStyle = true; b.setEnabled (false); }, Palette::textDim },
        { "accent, custom, disabled", [green] (BarButton& b) { b.accentStyle = b.useCustomColours = true; b.customText = green; b.setEnabled (false); }, green },
        { "accent, disabled, light forced", [] (BarButton& b) { b.accentStyle = true; b.setEnabled (false); b.forceLightText = true; }, juce::Colours::white },
        { "menu, off", [] (BarButton& b) { b.menuStyle = true; }, Palette::nearBlack },
        { "menu, toggled on", [] (BarButton& b) { b.menuStyle = true; b.setToggleState (true, juce::dontSendNotification); }, Palette::cream },
        { "menu, selected", [] (BarButton& b) { b.menuStyle = b.selected = true; }, Palette::cream },
        { "menu, light forced", [] (BarButton& b) { b.menuStyle = b.forceLightText = true; }, Palette::cream },
        { "menu, disabled and on", [] (BarButton& b) { b.menuStyle = true; b.setToggleState (true, juce::dontSendNotification); b.setEnabled (false); }, Palette::nearBlack },
    };

    for (const auto& c : cases)
    {
        BarButton b ("HHHH", button.font);
        b.setSize (160, 40);
        c.set (b);
        // More than 20 exact matches are asked for, so a few stray edge pixels can't pass for text
        // in that colour.
        EXPECT_GT (countPixels (snapshot (b), c.text), 20) << c.name;
    }
}

TEST_F (BarButtonText, DisabledByAnAncestorCountsAsDisabled)
{
    juce::Component parent;
    parent.addAndMakeVisible (button);
    button.accentStyle = true;
    // Only the parent is disabled. The button's own flag is untouched, so the dim text has to come
    // from asking the whole chain of parents.
    parent.setEnabled (false);
    EXPECT_GT (textPixels (Palette::textDim), 20);
    // No white pixel may be left, which rules out dim text drawn over or beside the normal one.
    EXPECT_EQ (textPixels (juce::Colours::white), 0);
}

TEST_F (BarButtonText, LongPresetNameGetsAtLeastEightPixelMargins)
{
    const juce::String name ("A preset name far too long for this button");

    for (auto inset : { 0, 8, 11 })
    {
        BarButton display (name, button.font), reference (name, button.font);
        display.setSize (160, 40);
        reference.setSize (160, 40);
        display.textInset = inset;
        display.textJustification = juce::Justification::centredLeft;
        display.getProperties().set ("isPresetDisplay", true);
        // The reference is an ordinary button that already has the margin the preset display
        // should choose: insets 0 and 8 both give 8, and 11 stays 11. It also keeps the default
        // justification, so equal pictures show that centredLeft has no effect on the display.
        reference.textInset = juce::jmax (inset, 8);

        const auto image = snapshot (display);
        keepSnapshot (image, "bar-button-long-preset-name-" + juce::String (inset));
        EXPECT_TRUE (samePixels (image, snapshot (reference))) << "inset " << inset;
    }
}

TEST_F (BarButtonText, ShortPresetNameStaysCentred)
{
    button.setButtonText ("Warm Hug");
    button.textJustification = juce::Justification::centredLeft;
    button.textInset = 3;
    // The same text and inset with the justification left at its default. Equal pixels mean the
    // preset property overrides the centredLeft set above.
    BarButton centred ("Warm Hug", button.font);
    centred.setSize (160, 40);
    centred.textInset = 3;

    button.getProperties().set ("isPresetDisplay", true);
    EXPECT_TRUE (samePixels (snapshot (button), snapshot (centred)));
}
