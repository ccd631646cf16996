#pragma once

#include "dialogs/DialogOwner.h"
#include "dialogs/QorModalContent.h"

#include <functional>
#include <memory>

// Opening dialogs: one call shows a dialog over the owner and returns at once; the answer
// arrives later as a result code, 1 for confirm (button or Return), 0 for cancel (button or
// Escape), 2 for the middle button of a three-choice dialog. A dialog answers once, and its
// callback runs as its fade-out begins, about 250 ms before the dialog is removed.
namespace QorDialog::Factory
{
using CloseFunction = std::function<void (int)>;

namespace detail
{
void openDialog (DialogOwner& owner, std::unique_ptr<QorModalContent> content,
                 std::function<void (QorModalContent*, int)> callback,
                 std::function<void (juce::Component* host, CloseFunction close)> configure);
} // namespace detail

// Makes the content, shows it in a host of its own and wires every way of answering to one
// result function. `configure` connects the content's controls to `close`.
template <typename T>
void showOwnedContent (DialogOwner* owner, std::function<T*()> factory,
                       std::function<void (T*, juce::Component* host, CloseFunction close)> configure,
                       std::function<void (T*, int)> onResult)
{
    if (owner == nullptr || factory == nullptr)
        return;

    std::unique_ptr<T> content (factory());
    if (content == nullptr)
        return;

    auto* typed = content.get();
    std::function<void (QorModalContent*, int)> callback;

    if (onResult != nullptr)
        callback = [onResult] (QorModalContent* c, int result) { onResult (static_cast<T*> (c), result); };

    detail::openDialog (*owner, std::move (content), std::move (callback),
                        [typed, configure] (juce::Component* host, CloseFunction close)
                        {
                            if (configure != nullptr)
                                configure (typed, host, std::move (close));
                        });
}

// A confirmation; an empty cancel text makes a notice with one button (still 1, or 0 on Escape).
void showConfirm (DialogOwner* owner, const juce::String& title, const juce::String& message,
                  const juce::String& confirmText, const juce::String& cancelText,
                  std::function<void (int)> onResult);

// Three buttons answering 1 (first), 2 (middle, `secondText`) and 0 (third).
void showThreeChoice (DialogOwner* owner, const juce::String& title, const juce::String& message,
                      const juce::String& firstText, const juce::String& secondText, const juce::String& thirdText,
                      std::function<void (int)> onResult);
} // namespace QorDialog::Factory
