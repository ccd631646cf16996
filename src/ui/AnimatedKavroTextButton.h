#pragma once

#include "ui/QorUiTicker.h"
#include "ui/SmoothstepFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The toggle of a character stage. It polls its state on every tick of the shared ticker and
// cross-fades its face and text colours to the state's pair in 250 ms; KavroButtonLAF paints
// the colours reached.
class AnimatedKavroTextButton : public juce::TextButton,
                                public QorUiTicker::Client
{
public:
    struct ColourPair
    {
        juce::Colour face, text;

        bool operator== (const ColourPair& other) const { return face == other.face && text == other.text; }
        bool operator!= (const ColourPair& other) const { return ! operator== (other); }
    };

    explicit AnimatedKavroTextButton (const juce::String& buttonText);
    ~AnimatedKavroTextButton() override;

    juce::Colour currentBackground, currentText;

    // The pair of the present state: toggle on or off, hot (the mouse over it or a child, or held) or not.
    ColourPair targetColours() const;

    void tick() override;

    bool isFading() const noexcept { return fade.isRunning(); }

private:
    void setCurrent (ColourPair pair);

    ColourPair start, target;
    SmoothstepFade fade;
    // Whoever makes the button sets its toggle after construction (a parameter attachment does):
    // the first tick shows that state at once instead of fading to it.
    bool snapOnFirstTick = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedKavroTextButton)
};
