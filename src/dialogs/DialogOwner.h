#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace QorDialog
{
// The editor's side of the dialogs: it owns the open hosts, shows them over everything and
// deletes them when their fade-out has ended. The editor mixes this into its component class
// after its JUCE component base (the dialogs close while that part still stands) and fills in
// the two hooks; dialogs reach the owner through a safe pointer to that component, so nothing
// arrives once it is gone.
class DialogOwner
{
public:
    explicit DialogOwner (juce::Component& ownerComponent);

    // Closes what is still open. The editor closes its dialogs itself while it is still whole;
    // this is the safety net for an owner that does not.
    virtual ~DialogOwner();

    juce::Component& getOwnerComponent() const noexcept { return component; }

    // The owner mixed into this component, or null when there is none (or it is gone).
    static DialogOwner* find (juce::Component* ownerComponent);

    // Takes the host out of the caller's pointer and shows it over everything, focused.
    void adoptDialogHost (std::unique_ptr<juce::Component>& host);

    // Takes an adopted host away and deletes it; any other pointer changes nothing.
    void removeDialogHost (juce::Component* host);

    // Deletes every open dialog at once, without results (the editor's last steps).
    void closeAllDialogs();

    // Closes the preset call-out; called before a dialog shows while `presetCallout` is alive.
    virtual void dismissPresetCallout() = 0;

    // Puts the owner's children in their layer order; the top dialog goes in front, focused.
    virtual void refreshOverlayOrder() = 0;

    std::vector<std::unique_ptr<juce::Component>> dialogHosts;
    std::atomic<int> openDialogCount { 0 };
    juce::Component::SafePointer<juce::Component> topDialog;
    juce::Component::SafePointer<juce::CallOutBox> presetCallout;

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (DialogOwner)
};
} // namespace QorDialog
