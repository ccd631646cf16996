#include "editor/CallOutLauncher.h"

namespace
{
// Owns the content and the box; the modal manager deletes it once the box's modal state ends.
class OwnedCallOut : public juce::ModalComponentManager::Callback
{
public:
    OwnedCallOut (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent)
        : content (std::move (c)),
          callout (*content, area, parent)
    {
        callout.setVisible (true);
        callout.enterModalState (true, this);
    }

    void modalStateFinished (int) override {}

    std::unique_ptr<juce::Component> content;
    juce::CallOutBox callout;
};
} // namespace

juce::CallOutBox& launchCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                 juce::Component* parent)
{
    jassert (content != nullptr);
    return (new OwnedCallOut (std::move (content), area, parent))->callout;
}
