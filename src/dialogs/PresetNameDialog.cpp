/*
 * Shows the name prompt by handing showOwnedContent three callbacks: one builds the content, one
 * wires and focuses it, and one passes the outcome to the caller. Buttons and keys share one close
 * function, and the code given to it separates confirming from cancelling.
 */
#include "dialogs/PresetNameDialog.h"

#include "dialogs/DialogConnections.h"
#include "dialogs/PresetNameContent.h"

namespace QorDialog
{
void showPresetNameDialog (DialogOwner* owner, const juce::String& title, const juce::String& message,
                           const juce::String& initialName,
                           std::function<void (int, const juce::String&)> onResult)
{
    using namespace Factory;

    showOwnedContent<PresetNameContent> (
        owner,
        [=] { return new PresetNameContent (title, message, initialName); },
        [] (PresetNameContent* content, juce::Component* host, CloseFunction close)
        {
            answerOnClick (content->confirmButton, close, 1);
            answerOnClick (content->cancelButton, close, 0);
            useContentLook (*host, *content);

            auto& field = content->textEditor;
            field.grabKeyboardFocus();
            field.setCaretPosition (0);
            // Selecting comes last because moving the caret drops a selection.
            field.setHighlightedRegion ({ 0, field.getText().length() });

            // The field takes Return and Escape for itself; both answer through it.
            content->onReturnKey = [close] { close (1); };
            content->onEscapeKey = [close] { close (0); };
        },
        [onResult = std::move (onResult)] (PresetNameContent* content, int result)
        {
            // An empty callback is skipped, since calling it would throw. If the content is
            // already gone, the caller gets the code with an empty string.
            if (onResult != nullptr)
                onResult (result, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}
} // namespace QorDialog
