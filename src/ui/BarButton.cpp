/*
 * Draws the button from hoverAmount, which the mouse handlers drive through a fade. animateHoverTo
 * starts the fade and registers with the ticker; tick copies the fade's value and unregisters at
 * its end, so a button at rest is not ticked. Popup presses take their own route through down,
 * drag and up, marked by popupPressActive, which keeps them from juce::Button's handlers. Painting
 * picks colours by style, accent before menu before plain, then adds text and outline.
 */
#include "ui/BarButton.h"

#include "ui/AnimationClock.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/Palette.h"

BarButton::BarButton (const juce::String& buttonText, const juce::Font& textFont)
    : juce::Button (buttonText),
      font (textFont),
      customBackground (Palette::buttonFace)
{
}

// A fade may still be running here, and the ticker must not keep a pointer to the button.
BarButton::~BarButton()
{
    QorUiTicker::getInstance().removeClient (this);
}

void BarButton::setFontHeight (float height)
{
    font = montserratFont (height);
    repaint();
}

void BarButton::animateHoverTo (float target)
{
    if (hoverFade.startTo (target, AnimationClock::now()))
        QorUiTicker::getInstance().addClient (this);
}

void BarButton::tick()
{
    if (! hoverFade.isRunning())
        return;

    hoverFade.advance (AnimationClock::now());
    hoverAmount = hoverFade.getValue();

    // Unregistered once the end value is taken; the repaint below still shows it.
    if (! hoverFade.isRunning())
        QorUiTicker::getInstance().removeClient (this);

    repaint();
}

//==============================================================================
void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHoverTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    // With the menuHoverLock property set no fade out starts here, so the button stays lit until
    // something else calls animateHoverTo.
    juce::Button::mouseExit (e);

    // The owner keeps the button lit while a menu opened from it is showing.
    if (! (bool) getProperties().getWithDefault ("menuHoverLock", false))
        animateHoverTo (0.0f);
}

namespace
{
// Right button or Control held. JUCE's own popup modifier has Control only on the Mac.
bool isPopupClick (const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || e.mods.isCtrlDown();
}
} // namespace

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    if (isPopupClick (e))
    {
        // Marks the whole press: drag and release follow this flag, not the modifiers, because
        // Control may be let go before the mouse button.
        popupPressActive = true;
        showNotPressed();
        animateHoverTo (1.0f);

        if (onPopupClick)
            onPopupClick (e);
        return;
    }

    juce::Button::mouseDown (e);
    animateHoverTo (1.0f);
}

void BarButton::mouseDrag (const juce::MouseEvent& e)
{
    // A popup press never presses the button, also not when the mouse moves while held.
    if (popupPressActive)
        showNotPressed();
    else
        juce::Button::mouseDrag (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (std::exchange (popupPressActive, false))
        showNotPressed();
    else
        juce::Button::mouseUp (e);
}

// juce::Button counts any held mouse button as a press when it takes the focus or sees a drag.
void BarButton::showNotPressed()
{
    setState (isMouseOver (true) ? buttonOver : buttonNormal);
}

//==============================================================================
BarButton::LookColours BarButton::lookColours() const
{
    if (accentStyle)
    {
        LookColours colours { useCustomColours ? customBackground : Palette::buttonFace,
                          useCustomColours ? customText : (isEnabled() ? juce::Colours::white : Palette::textDim) };
        const auto amount = juce::jmin (hoverAmount, 1.0f);

        if (hoverToCustom && amount > 0.001f && hoverAmount >= 0.0f)
            colours.face = colours.face.interpolatedWith (hoverColour, amount);
        return colours;
    }

    if (menuStyle)
    {
        if (! isEnabled())
            return { Palette::menuFace, Palette::nearBlack };

        return { Palette::menuFace.interpolatedWith (Palette::menuFaceHover, juce::jlimit (0.0f, 1.0f, hoverAmount)),
                 getToggleState() || selected ? Palette::cream : Palette::nearBlack };
    }

    return { Palette::buttonFace, juce::Colours::white };
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto colours = lookColours();
    fillRoundedCorners (g, colours.face, getLocalBounds().toFloat(), corners);

    // Overrides whatever lookColours chose, the dark text of a disabled menu item included.
    if (forceLightText)
        colours.text = menuStyle && ! accentStyle ? Palette::cream : juce::Colours::white;

    drawText (g, colours.text);
    drawHoverOutline (g);
}

void BarButton::drawText (juce::Graphics& g, juce::Colour colour)
{
    const auto width = getWidth();
    auto inset = textInset;
    auto justification = textJustification;

    // A preset name too long for the button is squeezed between margins of at least 8 px.
    if ((bool) getProperties().getWithDefault ("isPresetDisplay", false))
    {
        justification = juce::Justification::centred;

        // On a button 100 px wide, text of 105 px gets an inset of at least 8 and is fitted into
        // 84 px or less; text of 104 px keeps textInset.
        if ((int) std::ceil (font.getStringWidthFloat (getButtonText())) > width + 4)
            inset = juce::jmax (textInset, 8);
    }

    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (getButtonText(), inset, 0, juce::jmax (width - 2 * inset, 0), getHeight(), justification, 1);
}

void BarButton::drawHoverOutline (juce::Graphics& g)
{
    if (accentStyle || menuStyle || ! hoverOutline || hoverAmount <= 0.001f)
        return;

    // The cast below selects the 0 to 255 overload of withAlpha; the float one expects 0 to 1. An
    // amount of 0.2 gives 51.
    const auto alpha = hoverAmount >= 1.0f ? 255 : juce::roundToInt (hoverAmount * 255.0f);
    auto outlineCorners = corners;
    // The outline's path lies half a pixel inside the bounds, so that its 1 px line is not
    // clipped: at 100 px wide it runs from 0.5 to 99.5 and covers 0 to 100. The radius shrinks by
    // the same half pixel to keep the curve parallel to the face's edge.
    outlineCorners.radius = juce::jmax (corners.radius - 0.5f, 0.0f);

    strokeRoundedCorners (g, juce::Colours::white.withAlpha ((juce::uint8) alpha),
                          { 0.5f, 0.5f, juce::jmax ((float) getWidth() - 1.0f, 0.0f), juce::jmax ((float) getHeight() - 1.0f, 0.0f) },
                          outlineCorners, 1.0f);
}
