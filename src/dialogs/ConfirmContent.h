#pragma once

#include "dialogs/ModalMessageLabel.h"
#include "dialogs/QorModalContent.h"
#include "ui/BarButton.h"

namespace QorDialog
{
// A confirmation with two buttons, or a notice with one when the cancel text is empty. It is
// as tall as its message needs, within limits; a longer message scrolls.
class ConfirmContent : public QorModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message,
                    const juce::String& confirmText, const juce::String& cancelText);
    ~ConfirmContent() override;

    void resized() override;

    static constexpr int width = 480;
    static constexpr int messageWidth = 452;

    juce::Label brandLabel, titleLabel;
    Qorvane::ui::ModalMessageLabel messageLabel;
    BarButton confirmButton, cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace QorDialog
