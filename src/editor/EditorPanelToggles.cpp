#include "editor/KavroAudioProcessorEditor.h"

// The advanced panel ("+" and I) and the info panel (the logo) open and close with 250 ms
// fades: in on the panel itself, out on a picture of it while the panel is hidden at once.
namespace
{
constexpr int fadeMs = 250;

// JUCE's picture measures the display it lies on; with no display at all (a headless run) the
// panel just goes.
void fadeOut (juce::ComponentAnimator& animator, juce::Component& panel)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        panel.setVisible (false);
    else
        animator.fadeOut (&panel, fadeMs);
}
} // namespace

void KavroAudioProcessorEditor::toggleAdvancedPanel()
{
    if (destroying)
        return;

    // The click has already flipped the toggle.
    const bool open = advancedToggleButton.getToggleState();
    advancedToggleButton.setButtonText (open ? "-" : "+");

    if (open)
    {
        advancedPanel.toFront (false);
        animator.fadeIn (&advancedPanel, fadeMs); // nothing when it already shows fully
    }
    else
    {
        fadeOut (animator, advancedPanel);
    }

    refreshOverlayOrder();
}

void KavroAudioProcessorEditor::toggleInfoPanel()
{
    if (destroying)
        return;

    if (! infoPanel.isVisible())
    {
        infoPanelDismissLayer.setBounds (getLocalBounds());
        infoPanelDismissLayer.setVisible (true);
        infoPanel.toFront (false);
        animator.fadeIn (&infoPanel, fadeMs);
    }
    else
    {
        fadeOut (animator, infoPanel);
        infoPanelDismissLayer.setVisible (false);
    }

    refreshOverlayOrder();
}
