/*
 * Passes a changed shortcut flag from one editor to the others in the process. subscribe fills in
 * an entry and adds it to the registry; push walks the list, writes each matching cell and runs
 * its callback. The registry holds bare pointers and owns no entry, so an entry must leave the
 * list before it dies, which its destructor sees to.
 */
#include "editor/QorUiShortcuts.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qorUiShortcuts
{
namespace
{
bool isStandalone (int wrapper)
{
    return wrapper == juce::AudioProcessor::wrapperType_Standalone;
}
} // namespace

Subscription::~Subscription()
{
    unsubscribe();
}

void Subscription::subscribe (std::atomic<int>& cell, const juce::String& product, int wrapper,
                              std::function<void()> onChange)
{
    if (isStandalone (wrapper))
        return;

    flagCell = &cell;
    productName = product;
    wrapperType = wrapper;
    callback = std::move (onChange);
    Registry::getInstance().add (*this);
}

void Subscription::unsubscribe()
{
    // Must precede the clearing of flagCell: isRegistered answers false once that is null, and the
    // entry would stay in the list.
    if (isRegistered())
        Registry::getInstance().remove (*this);
    flagCell = nullptr;
    callback = nullptr;
}

bool Subscription::isRegistered() const
{
    return flagCell != nullptr && Registry::getInstance().contains (*this);
}

Registry& Registry::getInstance()
{
    // Built on first use (thread-safe), destroyed at process exit.
    static Registry instance;
    return instance;
}

void Registry::add (Subscription& subscription)
{
    subscriptions.add (&subscription);
}

void Registry::remove (Subscription& subscription)
{
    subscriptions.remove (&subscription);
}

bool Registry::contains (const Subscription& subscription) const
{
    return subscriptions.contains (const_cast<Subscription*> (&subscription));
}

// GCC 12 mistakes the list's registration of its own iterator for a dangling pointer.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
void Registry::push (const std::atomic<int>& sourceCell, const juce::String& product, int wrapper, int value)
{
    if (isStandalone (wrapper))
        return;

    subscriptions.call ([&] (Subscription& s)
    {
        // Cells are compared by address, not by value, so any subscription on the sender's own
        // cell is skipped.
        if (s.flagCell == nullptr || s.flagCell == &sourceCell || s.productName != product || s.wrapperType != wrapper)
            return;

        // Stored first, so a callback that reads the cell finds the new value.
        s.flagCell->store (value);
        // A copy: the callback may close the editor that owns this subscription.
        if (const auto callback = s.callback)
            callback();
    });
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace qorUiShortcuts
