#pragma once

#include "ui/QorUiTicker.h"
#include "ui/QorvaneHitboxLNF.h"
#include "ui/SmoothstepFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The invisible button over the logo that opens and closes the info panel. Its highlight
// rises and falls over 250 ms; QorvaneHitboxLNF paints it from the hover amount.
class InfoPanelToggleButton : public juce::TextButton,
                              public QorUiTicker::Client,
                              public QorvaneHitboxLNF::HoverSource
{
public:
    InfoPanelToggleButton() = default;
    ~InfoPanelToggleButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void tick() override;

    float getHoverAmount() const override { return hoverFade.getValue(); }
    bool isAnimating() const noexcept { return hoverFade.isRunning(); }

private:
    void animateHoverTo (float target);

    SmoothstepFade hoverFade;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelToggleButton)
};
