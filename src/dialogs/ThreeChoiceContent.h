#pragma once

#include "dialogs/ConfirmContent.h"

namespace QorDialog
{
// A confirmation with a third button in the middle, whose text keeps its case.
class ThreeChoiceContent : public ConfirmContent
{
public:
    ThreeChoiceContent (const juce::String& title, const juce::String& message, const juce::String& firstText,
                        const juce::String& secondText, const juce::String& thirdText);
    ~ThreeChoiceContent() override;

    void resized() override;

    BarButton thirdButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeChoiceContent)
};
} // namespace QorDialog
