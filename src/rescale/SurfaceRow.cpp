/*
 * Draws one row of the scale menu and fades its hover face. Mouse enter and exit set a target, and
 * the row's own timer moves hoverAmount there in 250 ms, then stops. The menu code sets selected,
 * isFirst and isLast from outside, and paintButton() reads them.
 */
#include "rescale/SurfaceMenu.h"

#include "ui/AnimationClock.h"
#include "ui/Palette.h"

namespace qorRescale
{
Surface::Row::Row (int percent, const juce::Font& rowFont)
    : juce::Button (juce::String (percent) + "%"),
      step (percent),
      font (rowFont)
{
    setButtonText (getName());
}

void Surface::Row::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHoverTo (1.0f);
}

void Surface::Row::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    animateHoverTo (0.0f);
}

void Surface::Row::animateHoverTo (float target)
{
    // Starts at the amount reached so far, so a quick exit at 0.4 fades from 0.4 to 0.
    hoverFrom = hoverAmount;
    hoverTo = target;
    hoverStartMs = AnimationClock::now();
    startTimer (16);
}

void Surface::Row::timerCallback()
{
    const auto t = juce::jmin (1.0f, (float) AnimationClock::elapsedSince (hoverStartMs, AnimationClock::now()) / 250.0f);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * t;
    repaint();
    if (t >= 1.0f)
        stopTimer();
}

void Surface::Row::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    if (hoverAmount > 0.0f)
    {
        juce::Path face;
        // Rounds only the menu's outer corners; a single row is both first and last and gets all
        // four.
        face.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 12.0f, 12.0f,
                                  isFirst, isFirst, isLast, isLast);
        g.setColour (Palette::menuFaceHover.withAlpha (juce::jmin (1.0f, hoverAmount)));
        g.fillPath (face);
    }

    if (selected)
    {
        g.setColour (juce::Colour (0xffd366acu));
        // Centred vertically: in a 32 px row the bar runs from y 8 to 24.
        g.fillRoundedRectangle (10.0f, (float) (getHeight() - 16) / 2.0f, 2.0f, 16.0f, 1.0f);
    }

    g.setColour (selected ? Palette::cream : juce::Colour (0xffa0a0a0u));
    g.setFont (font);
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}
} // namespace qorRescale
