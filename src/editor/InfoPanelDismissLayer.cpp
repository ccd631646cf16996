/*
 * Catches clicks outside the info panel and reports them through onDismiss, while hitTest() leaves
 * a hole where the visible panel lies.
 */
#include "editor/InfoPanelDismissLayer.h"

InfoPanelDismissLayer::InfoPanelDismissLayer()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setVisible (false);
}

bool InfoPanelDismissLayer::hitTest (int x, int y)
{
    return ! (panel != nullptr && panel->isVisible() && panel->getBounds().contains (x, y));
}

void InfoPanelDismissLayer::mouseDown (const juce::MouseEvent&)
{
    if (onDismiss)
        onDismiss();
}
