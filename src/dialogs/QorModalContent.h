#pragma once

#include "dialogs/QorDialogLookAndFeel.h"

namespace QorDialog
{
// The base of every dialog content: a raised dark panel that owns the look its host and
// children draw with. Contents know neither their host nor the editor.
class QorModalContent : public juce::Component
{
public:
    QorModalContent();
    ~QorModalContent() override;

    void paint (juce::Graphics& g) override;

    // Whether a plain Return reaching the host confirms. A content that uses Return itself
    // says no; Control+Return still confirms.
    virtual bool returnKeyConfirms() const { return true; }

    QorDialogLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorModalContent)
};
} // namespace QorDialog
