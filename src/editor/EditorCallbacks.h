#pragma once

#include "editor/KavroAudioProcessorEditor.h"

#include <utility>

// A callback for a dialog, call-out or menu that reaches the editor only while it exists and is
// not closing: function (editor, arguments...).
template <typename Function>
auto whileEditorOpen (KavroAudioProcessorEditor* editor, Function&& function)
{
    return [safe = juce::Component::SafePointer<KavroAudioProcessorEditor> (editor),
            function = std::forward<Function> (function)] (auto&&... args)
    {
        if (safe != nullptr && ! safe->destroying)
            function (*safe.getComponent(), std::forward<decltype (args)> (args)...);
    };
}
