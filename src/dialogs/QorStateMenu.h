#pragma once

#include "ui/BarButton.h"

#include <functional>

namespace QorDialog
{
// The A/B slot menu: four full-width menu rows stacked into one rounded block. Each row runs
// its action and then onDismiss.
class QorStateMenu : public juce::Component
{
public:
    QorStateMenu (const juce::String& copyToOtherText, const juce::String& copyStateText,
                  const juce::String& pasteStateText, const juce::String& resetText);
    ~QorStateMenu() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setupButton (BarButton& button, std::function<void()> action,
                      bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    static constexpr int rowHeight = 32;

    BarButton copyToOtherButton, copyStateButton, pasteStateButton, resetButton;
    std::function<void()> onDismiss;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorStateMenu)
};
} // namespace QorDialog
