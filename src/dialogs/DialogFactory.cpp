/*
 * Opens dialogs and routes their answers to one result function each. A show function passes a
 * content factory and a wiring step through showOwnedContent to openDialog, which wraps the
 * content in a host, hands the host to the owner and only then wires the buttons. Keys and buttons
 * hold copies of the same function, so the first answer decides; it starts the fade-out and then
 * runs the caller's callback.
 */
#include "dialogs/DialogFactory.h"

#include "dialogs/DialogConnections.h"
#include "dialogs/EmbeddedDialogHost.h"
#include "dialogs/ThreeChoiceContent.h"

namespace QorDialog::Factory
{
namespace detail
{
namespace
{
// The one function that every way of answering calls. Its copies (the host's, the buttons')
// share the once-flag, and it reaches owner, host and content only through safe pointers.
CloseFunction makeResultFunction (DialogOwner& owner, EmbeddedDialogHost& host, QorModalContent& content,
                                  std::function<void (QorModalContent*, int)> callback)
{
    // std::function needs a copyable target, which an atomic held by value would prevent. Separate
    // flags would let a button and Escape both answer.
    return [ownerRef = juce::Component::SafePointer<juce::Component> (&owner.getOwnerComponent()),
            hostRef = juce::Component::SafePointer<EmbeddedDialogHost> (&host),
            contentRef = juce::Component::SafePointer<QorModalContent> (&content),
            callback = std::move (callback),
            answered = std::make_shared<std::atomic<bool>> (false)] (int result)
    {
        if (answered->exchange (true))
            return;

        auto* dialogHost = hostRef.getComponent();
        // find also returns null for a null component, so this covers an owner that is gone. The
        // answer is then dropped without a callback.
        if (dialogHost == nullptr || DialogOwner::find (ownerRef.getComponent()) == nullptr)
            return;

        // The callback may delete this function (it may close the owner): it runs from locals.
        const auto answer = callback;
        auto* answeredContent = contentRef.getComponent();

        dialogHost->beginDismiss ([ownerRef, hostRef]
                                  {
                                      // Both are looked up again when this runs, since the
                                      // callback may have closed the owner in the meantime.
                                      if (auto* stillOwner = DialogOwner::find (ownerRef.getComponent()); stillOwner != nullptr && hostRef != nullptr)
                                          stillOwner->removeDialogHost (hostRef.getComponent());
                                  });

        if (answer != nullptr && answeredContent != nullptr)
            answer (answeredContent, result);
    };
}
} // namespace

void openDialog (DialogOwner& owner, std::unique_ptr<QorModalContent> content,
                 std::function<void (QorModalContent*, int)> callback,
                 std::function<void (juce::Component* host, CloseFunction close)> configure)
{
    // The content must not be null. The references are taken before each move and stay valid,
    // because only the ownership changes hands.
    auto& shownContent = *content;
    auto dialogHost = std::make_unique<EmbeddedDialogHost> (std::move (content), nullptr);
    auto& host = *dialogHost;
    host.onResult = makeResultFunction (owner, host, shownContent, std::move (callback));

    // adoptDialogHost takes a reference to a base-type pointer, which a pointer to the derived
    // host cannot bind to.
    std::unique_ptr<juce::Component> adopted (dialogHost.release());
    owner.adoptDialogHost (adopted);
    host.beginAppear();

    if (configure != nullptr)
        configure (&host, host.onResult);
}
} // namespace detail

void showConfirm (DialogOwner* owner, const juce::String& title, const juce::String& message,
                  const juce::String& confirmText, const juce::String& cancelText,
                  std::function<void (int)> onResult)
{
    showOwnedContent<ConfirmContent> (
        owner,
        [=] { return new ConfirmContent (title, message, confirmText, cancelText); },
        [] (ConfirmContent* content, juce::Component* host, CloseFunction close)
        {
            answerOnClick (content->confirmButton, close, 1);
            // Without a cancel text this button is hidden, but Escape still answers 0 through the
            // host.
            answerOnClick (content->cancelButton, close, 0);
            useContentLook (*host, *content);
        },
        forwardResult<ConfirmContent> (std::move (onResult)));
}

void showThreeChoice (DialogOwner* owner, const juce::String& title, const juce::String& message,
                      const juce::String& firstText, const juce::String& secondText, const juce::String& thirdText,
                      std::function<void (int)> onResult)
{
    showOwnedContent<ThreeChoiceContent> (
        owner,
        [=] { return new ThreeChoiceContent (title, message, firstText, secondText, thirdText); },
        [] (ThreeChoiceContent* content, juce::Component* host, CloseFunction close)
        {
            answerOnClick (content->confirmButton, close, 1);
            // The codes do not follow the member names: thirdButton answers 2, the code of the
            // middle choice, and cancelButton answers 0, as Escape does.
            answerOnClick (content->thirdButton, close, 2);
            answerOnClick (content->cancelButton, close, 0);
            useContentLook (*host, *content);
        },
        forwardResult<ThreeChoiceContent> (std::move (onResult)));
}
} // namespace QorDialog::Factory
