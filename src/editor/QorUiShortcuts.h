#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

// Editors that follow one product's keyboard shortcut switch: a change made in one editor is
// pushed to every other open editor of the same product and plug-in format in the process.
// Under the Standalone wrapper nothing joins and nothing is pushed. Message thread only.
namespace qorUiShortcuts
{
// One editor's entry. Unsubscribes itself when destroyed.
class Subscription
{
public:
    Subscription() = default;
    ~Subscription();

    // Points at the cell of the editor's processor and joins the registry, unless the wrapper is
    // the Standalone: then it stays empty and unregistered.
    void subscribe (std::atomic<int>& cell, const juce::String& product, int wrapper, std::function<void()> onChange);
    // Leaves the registry (when registered), then forgets the cell and the callback.
    void unsubscribe();
    bool isRegistered() const;

    std::atomic<int>* flagCell = nullptr;
    juce::String productName;
    int wrapperType = 0;
    // Runs after the cell was changed from another editor.
    std::function<void()> callback;

    Subscription (const Subscription&) = delete;
    Subscription& operator= (const Subscription&) = delete;
};

class Registry
{
public:
    static Registry& getInstance();

    void add (Subscription& subscription);
    void remove (Subscription& subscription);
    bool contains (const Subscription& subscription) const;
    int size() const { return subscriptions.size(); }

    // Stores value in the cell of every subscription of this product and wrapper but the one on
    // sourceCell, then runs its callback. Callbacks may subscribe or unsubscribe anyone: a
    // subscription removed during the pass is not reached, one added is not reached either.
    void push (const std::atomic<int>& sourceCell, const juce::String& product, int wrapper, int value);

private:
    Registry() = default;

    juce::ListenerList<Subscription> subscriptions;
};
} // namespace qorUiShortcuts
