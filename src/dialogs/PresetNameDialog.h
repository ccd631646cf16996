#pragma once

#include "dialogs/DialogOwner.h"

#include <functional>

namespace QorDialog
{
// Asks for a preset name. The field starts focused with the proposed name selected, so typing
// replaces it. The callback gets the result code (1 SAVE or Return, 0 CANCEL or Escape) and
// the field's text at the moment of the answer.
void showPresetNameDialog (DialogOwner* owner, const juce::String& title, const juce::String& message,
                           const juce::String& initialName,
                           std::function<void (int, const juce::String&)> onResult);
} // namespace QorDialog
