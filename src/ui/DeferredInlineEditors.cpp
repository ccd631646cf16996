/*
 * Holds labels handed to add until the message loop calls back, then destroys them, newest first;
 * the destructor cancels that callback and destroys them at once.
 */
#include "ui/DeferredInlineEditors.h"

namespace QorUI
{
DeferredInlineEditors::~DeferredInlineEditors()
{
    cancelPendingUpdate();
    deleteAll();
}

void DeferredInlineEditors::add (std::unique_ptr<juce::Label> label)
{
    pending.push_back (std::move (label));
    triggerAsyncUpdate();
}

void DeferredInlineEditors::handleAsyncUpdate()
{
    deleteAll();
}

void DeferredInlineEditors::deleteAll()
{
    for (auto& label : pending)
    {
        // Both callbacks are cleared on every label before the first one is destroyed.
        label->onEditorShow = nullptr;
        label->onEditorHide = nullptr;
    }

    while (! pending.empty())
        pending.pop_back();
}
} // namespace QorUI
