#pragma once

#include "dialogs/ModalMessageLabel.h"
#include "dialogs/QorModalContent.h"
#include "ui/BarButton.h"

#include <functional>

namespace QorDialog
{
// A message above a single-line text field. Return and Escape typed in the field never reach
// the host (the field takes them), so they are reported through onReturnKey and onEscapeKey.
class TextInputContent : public QorModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText);
    ~TextInputContent() override;

    void resized() override;

    std::function<void()> onReturnKey;
    std::function<void()> onEscapeKey;

    juce::Label brandLabel, titleLabel;
    Qorvane::ui::ModalMessageLabel messageLabel;
    juce::TextEditor textEditor;
    BarButton confirmButton, cancelButton;

protected:
    static constexpr int headerHeight = 48;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace QorDialog
