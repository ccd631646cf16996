#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A transparent layer over the whole editor while the info panel is open: a click anywhere
// outside the panel closes it and goes no further; clicks on the panel pass through to it.
class InfoPanelDismissLayer : public juce::Component
{
public:
    InfoPanelDismissLayer();

    juce::Component* panel = nullptr;   // lies in this layer's coordinates (both are the editor's children at its origin)
    std::function<void()> onDismiss;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelDismissLayer)
};
