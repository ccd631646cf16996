/*
 * Polls the button's state on each tick and moves the painted colours towards the pair for it. The
 * constructor sets valid colours before it registers with the ticker, and the destructor
 * unregisters. The first tick takes the state over without a fade; later changes fade, and an idle
 * button returns without repainting.
 */
#include "ui/AnimatedKavroTextButton.h"

#include "ui/AnimationClock.h"
#include "ui/Palette.h"

AnimatedKavroTextButton::AnimatedKavroTextButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
    start = target = targetColours();
    setCurrent (target);
    QorUiTicker::getInstance().addClient (this);
}

AnimatedKavroTextButton::~AnimatedKavroTextButton()
{
    QorUiTicker::getInstance().removeClient (this);
}

AnimatedKavroTextButton::ColourPair AnimatedKavroTextButton::targetColours() const
{
    const auto hot = isMouseOver (true) || isDown();

    if (getToggleState())
        return hot ? ColourPair { juce::Colours::white, Palette::accent } : ColourPair { Palette::accent, juce::Colours::white };

    return hot ? ColourPair { juce::Colours::white, Palette::nearBlack } : ColourPair { Palette::buttonFace, Palette::textDim };
}

void AnimatedKavroTextButton::setCurrent (ColourPair pair)
{
    currentBackground = pair.face;
    currentText = pair.text;
}

void AnimatedKavroTextButton::tick()
{
    const auto wanted = targetColours();

    if (std::exchange (snapOnFirstTick, false))
    {
        start = target = wanted;
        setCurrent (wanted);
        repaint();
        return;
    }

    const auto now = AnimationClock::now();

    // Compared with target, not with the colours shown, so a fade under way to the same pair is
    // not restarted.
    if (wanted != target)
    {
        // A change in mid-fade starts from the colours reached so far, which avoids a jump.
        start = { currentBackground, currentText };
        target = wanted;
        fade = SmoothstepFade();
        fade.startTo (1.0f, now);
    }
    else if (! fade.isRunning())
    {
        return;
    }

    fade.advance (now);

    if (fade.isRunning())
        setCurrent ({ start.face.interpolatedWith (target.face, fade.getValue()),
                      start.text.interpolatedWith (target.text, fade.getValue()) });
    else
        setCurrent (target);

    repaint();
}
