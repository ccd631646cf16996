#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace QorUI
{
// Deletes finished in-place entry labels on the next pass of the message loop: a label finishes
// inside its own editor callback, where deleting it would pull the ground from under JUCE.
class DeferredInlineEditors : private juce::AsyncUpdater
{
public:
    DeferredInlineEditors() = default;
    ~DeferredInlineEditors() override;

    void add (std::unique_ptr<juce::Label> label);

    int getNumPending() const noexcept { return (int) pending.size(); }

private:
    void handleAsyncUpdate() override;
    void deleteAll();

    std::vector<std::unique_ptr<juce::Label>> pending;

    JUCE_DECLARE_NON_COPYABLE (DeferredInlineEditors)
};
} // namespace QorUI
