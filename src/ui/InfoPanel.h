#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A raised dark panel that the editor places buttons and texts on.
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
