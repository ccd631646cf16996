#pragma once

#include "dialogs/DialogFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Small steps the openers share when they wire a content to its result function.
namespace QorDialog::Factory
{
inline void answerOnClick (juce::Button& button, const CloseFunction& close, int result)
{
    button.onClick = [close, result] { close (result); };
}

// The host and everything in it draw with the look the content owns.
inline void useContentLook (juce::Component& host, QorModalContent& content)
{
    host.setLookAndFeel (&content.lookAndFeel);
}

// A per-type callback that hands the caller only the result code.
template <typename T>
std::function<void (T*, int)> forwardResult (std::function<void (int)> onResult)
{
    return [onResult = std::move (onResult)] (T*, int result)
    {
        if (onResult != nullptr)
            onResult (result);
    };
}
} // namespace QorDialog::Factory
