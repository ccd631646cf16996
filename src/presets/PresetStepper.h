#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Previous and next stepping through the ordered keys. A load that fails leaves the active key
// where it was, so the same step would try the same preset again and again: the failed key is
// remembered, and the next step moves on from it while the active key has not changed since.
class PresetStepper
{
public:
    // The key to load next (direction < 0: previous), wrapping at both ends; empty without keys.
    juce::String target (const std::vector<juce::String>& orderedKeys, const juce::String& activeKey, int direction) const;

    // How the load of a target went, with the active key as it is after the load.
    void loaded (const juce::String& key, bool succeeded, const juce::String& activeKey);

private:
    juce::String failedKey, activeKeyAtFailure;
};
