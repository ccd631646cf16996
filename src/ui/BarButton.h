#pragma once

#include "ui/QorUiTicker.h"
#include "ui/RoundedCorners.h"
#include "ui/SmoothstepFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The flat push button of the editor, its panels, menus and dialogs: a filled face with chosen
// rounded corners and one line of text, a 250 ms hover fade, and popup clicks (right button or
// Control) reported to onPopupClick instead of pressing the button.
class BarButton : public juce::Button,
                  public QorUiTicker::Client
{
public:
    BarButton (const juce::String& buttonText, const juce::Font& textFont);
    ~BarButton() override;

    std::function<void (const juce::MouseEvent&)> onPopupClick;
    juce::Font font;
    bool selected = false;
    bool forceLightText = false;
    RoundedCorners corners;
    bool accentStyle = false;
    bool menuStyle = false;
    bool hoverToCustom = false;
    juce::Colour hoverColour;
    bool useCustomColours = false;
    juce::Colour customBackground;
    juce::Colour customText { juce::Colours::white };
    bool hoverOutline = true;
    juce::Justification textJustification { juce::Justification::centred };
    int textInset = 0;

    void setFontHeight (float height);
    void animateHoverTo (float target);
    float getHoverAmount() const noexcept { return hoverAmount; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void tick() override;

private:
    struct LookColours
    {
        juce::Colour face, text;
    };

    LookColours lookColours() const;
    void showNotPressed();
    void drawText (juce::Graphics& g, juce::Colour colour);
    void drawHoverOutline (juce::Graphics& g);

    float hoverAmount = 0.0f;
    SmoothstepFade hoverFade;
    bool popupPressActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
