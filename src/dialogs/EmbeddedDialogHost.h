#pragma once

#include "dialogs/ModalTransitionHost.h"
#include "dialogs/QorModalContent.h"

namespace QorDialog
{
// The host of a dialog: Return answers 1 and Escape 0 through onResult, other keys travel on
// to the editor, and the content stays centred at its own size.
class EmbeddedDialogHost : public Qorvane::ui::ModalTransitionHost
{
public:
    EmbeddedDialogHost (std::unique_ptr<QorModalContent> contentToOwn, std::function<void (int)> resultCallback);
    ~EmbeddedDialogHost() override;

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    QorModalContent* getDialogContent() const noexcept { return dialogContent; }

    std::function<void (int)> onResult;

    static constexpr int fallbackWidth = 480;
    static constexpr int fallbackHeight = 180;

private:
    QorModalContent* dialogContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace QorDialog
