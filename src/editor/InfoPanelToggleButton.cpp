/*
 * Fades the logo highlight: mouse events set a target, a started fade joins the shared ticker, and
 * ticks advance it until it ends and leaves.
 */
#include "editor/InfoPanelToggleButton.h"

#include "ui/AnimationClock.h"

InfoPanelToggleButton::~InfoPanelToggleButton()
{
    // Leaves the ticker even in mid-fade, so no tick reaches a destroyed button.
    QorUiTicker::getInstance().removeClient (this);
}

void InfoPanelToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    animateHoverTo (0.0f);
}

void InfoPanelToggleButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}

void InfoPanelToggleButton::animateHoverTo (float target)
{
    if (hoverFade.startTo (target, AnimationClock::now()))
        QorUiTicker::getInstance().addClient (this);
}

void InfoPanelToggleButton::tick()
{
    if (hoverFade.isRunning())
    {
        hoverFade.advance (AnimationClock::now());

        if (! hoverFade.isRunning())
            QorUiTicker::getInstance().removeClient (this);
    }

    // Stands outside the check so that the final value is painted too.
    repaint();
}
