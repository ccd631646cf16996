/*
 * Keeps the open dialogs as a stack, the newest last, from adoption until removal or closing. The
 * host list, the count and topDialog change together, and they are brought up to date before
 * refreshOverlayOrder runs.
 */
#include "dialogs/DialogOwner.h"

#include "dialogs/EmbeddedDialogHost.h"

#include <algorithm>

namespace QorDialog
{
namespace
{
// A host that goes away delivers no result any more.
void silence (juce::Component& host)
{
    // The host may draw with a look that its content owns, so it lets go of it before the content
    // is deleted.
    host.setLookAndFeel (nullptr);

    if (auto* dialogHost = dynamic_cast<EmbeddedDialogHost*> (&host))
        dialogHost->onResult = nullptr;
}
} // namespace

DialogOwner::DialogOwner (juce::Component& ownerComponent)
    : component (ownerComponent)
{
}

DialogOwner::~DialogOwner()
{
    closeAllDialogs();
}

DialogOwner* DialogOwner::find (juce::Component* ownerComponent)
{
    return dynamic_cast<DialogOwner*> (ownerComponent);
}

void DialogOwner::adoptDialogHost (std::unique_ptr<juce::Component>& host)
{
    if (host == nullptr)
        return;

    if (presetCallout != nullptr)
        dismissPresetCallout();

    auto* shown = host.get();
    dialogHosts.push_back (std::move (host));
    component.addAndMakeVisible (shown);
    shown->setBounds (component.getLocalBounds());

    topDialog = shown;
    ++openDialogCount;
    refreshOverlayOrder();
    shown->grabKeyboardFocus();
}

void DialogOwner::removeDialogHost (juce::Component* host)
{
    const auto found = std::find_if (dialogHosts.begin(), dialogHosts.end(),
                                     [host] (const auto& owned) { return host != nullptr && owned.get() == host; });
    if (found == dialogHosts.end())
        return;

    silence (*host);
    component.removeChildComponent (host);
    // The host leaves the list before it is deleted, so the list is already consistent while its
    // destructor runs.
    auto removed = std::move (*found);
    dialogHosts.erase (found);
    removed.reset();

    // fetch_sub returns the old count: 1 or less means none are left, and an old 0 would otherwise
    // stay at -1.
    if (openDialogCount.fetch_sub (1) <= 1)
        openDialogCount = 0;

    topDialog = dialogHosts.empty() ? nullptr : dialogHosts.back().get();
    refreshOverlayOrder();
}

// Calls neither hook: the destructor runs this too, when the derived class that implements them is
// already gone.
void DialogOwner::closeAllDialogs()
{
    for (auto& host : dialogHosts)
    {
        silence (*host);
        component.removeChildComponent (host.get());
    }

    // Newest first, as they were stacked.
    while (! dialogHosts.empty())
        dialogHosts.pop_back();

    topDialog = nullptr;
    openDialogCount = 0;
}
} // namespace QorDialog
