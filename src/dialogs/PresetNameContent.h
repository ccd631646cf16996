#pragma once

#include "dialogs/TextInputContent.h"

namespace QorDialog
{
// The preset-name entry: a short message and the name field centred above SAVE and CANCEL.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialName);
    ~PresetNameContent() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace QorDialog
