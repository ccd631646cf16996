/*
 * Draws the corner button and fades its brightness. Mouse events, paints and the Surface's menu
 * code call updateHover(), which picks a target and starts a 16 ms timer; the timer moves
 * hoverAmount and repaints until 250 ms have passed. A separate flag makes sure that a click
 * begins and ends on the button.
 */
#include "rescale/Surface.h"

#include "ui/AnimationClock.h"

namespace qorRescale
{
namespace
{
constexpr double hoverFadeMs = 250.0;
constexpr float strokeWidth = 1.75f;
} // namespace

Surface::ResizeButton::ResizeButton() : juce::Button ("Interface size")
{
    // Two corner arrows in a 24 x 24 box, towards the top-left and the bottom-right.
    iconPath.startNewSubPath (4, 10);
    iconPath.lineTo (4, 4);
    iconPath.lineTo (10, 4);
    iconPath.startNewSubPath (4, 4);
    iconPath.lineTo (10, 10);
    iconPath.startNewSubPath (20, 14);
    iconPath.lineTo (20, 20);
    iconPath.lineTo (14, 20);
    iconPath.startNewSubPath (20, 20);
    iconPath.lineTo (14, 14);
}

void Surface::ResizeButton::advanceHover()
{
    // Capped at 1, so a late tick lands exactly on hoverTo.
    const auto t = juce::jmin (1.0, AnimationClock::elapsedSince (hoverStartMs, AnimationClock::now()) / hoverFadeMs);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * (float) t;
}

void Surface::ResizeButton::updateHover()
{
    // Brings hoverAmount up to date first, because a reversed fade starts from it: leaving 125 ms
    // into a fade-in fades from 0.5 to 0, without a jump.
    advanceHover();

    const auto target = (menuOpen || isMouseOver (true) || isDown()) ? 1.0f : 0.0f;
    // Keeps a running fade going; without this, each paint would restart it.
    if (juce::approximatelyEqual (target, hoverTo))
        return;

    hoverFrom = hoverAmount;
    hoverTo = target;
    hoverStartMs = AnimationClock::now();
    startTimer (16);
}

void Surface::ResizeButton::timerCallback()
{
    advanceHover();
    repaint();
    if (AnimationClock::elapsedSince (hoverStartMs, AnimationClock::now()) >= hoverFadeMs)
        stopTimer();
}

void Surface::ResizeButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    updateHover();
}

void Surface::ResizeButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    updateHover();
}

void Surface::ResizeButton::mouseDown (const juce::MouseEvent& e)
{
    pressStartedOnButton = true;
    juce::Button::mouseDown (e);
}

void Surface::ResizeButton::mouseDrag (const juce::MouseEvent& e)
{
    if (pressStartedOnButton)
        juce::Button::mouseDrag (e);
}

// A release whose press began elsewhere (on the closing menu's box, say) is no click.
void Surface::ResizeButton::mouseUp (const juce::MouseEvent& e)
{
    if (pressStartedOnButton)
    {
        pressStartedOnButton = false;
        juce::Button::mouseUp (e);
    }
    else
    {
        // Button::mouseUp() is skipped here, so the over or normal state has to be set by hand.
        const auto state = reallyContains (e.getPosition(), true) ? buttonOver : buttonNormal;
        if (getState() != state)
        {
            setState (state);
            repaint();
        }
    }

    updateHover();
}

void Surface::ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Catches changes of the button's state that came with no mouse enter, exit or release.
    updateHover();

    const auto available = getLocalBounds().toFloat().reduced (6.0f);
    // Half the stroke lies outside the path on each side, so the box grows from 16 to 17.75 units.
    // In a 28 px button, 16 px are available and the scale is about 0.9.
    const auto grown = iconPath.getBounds().expanded (strokeWidth * 0.5f);
    const auto s = juce::jmin (available.getWidth() / grown.getWidth(), available.getHeight() / grown.getHeight());
    const auto transform = juce::AffineTransform::translation (-grown.getCentreX(), -grown.getCentreY())
                               .scaled (s)
                               .translated (available.getCentreX(), available.getCentreY());

    g.setColour (juce::Colours::white.withAlpha (0.72f + 0.28f * hoverAmount));
    g.strokePath (iconPath, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  transform);
}
} // namespace qorRescale
