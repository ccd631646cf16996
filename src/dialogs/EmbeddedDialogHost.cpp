#include "dialogs/EmbeddedDialogHost.h"

namespace QorDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<QorModalContent> contentToOwn, std::function<void (int)> resultCallback)
    : ModalTransitionHost (std::move (contentToOwn)),
      onResult (std::move (resultCallback)),
      dialogContent (dynamic_cast<QorModalContent*> (content.get()))
{
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    onResult = nullptr;
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (isDismissing())
        return true;

    const auto answer = [this] (int result)
    {
        // The callback may delete this host, and its onResult with it: call a copy.
        if (const auto callback = onResult)
            callback (result);
        return true;
    };

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (dialogContent == nullptr)
            return false;

        // Command is Control here; on a Mac the same test reads the Command key.
        if (dialogContent->returnKeyConfirms() || key.getModifiers().isCommandDown() || key.getModifiers().isCtrlDown())
            return answer (1);

        return false;
    }

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
        return answer (0);

    return false;
}

void EmbeddedDialogHost::resized()
{
    if (content == nullptr)
        return;

    const auto w = content->getWidth() < 1 ? fallbackWidth : content->getWidth();
    const auto h = content->getHeight() < 1 ? fallbackHeight : content->getHeight();
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}
} // namespace QorDialog
