/*
 * Picks the key that a step starts from, the active one or the one that last failed, and leaves
 * the move itself to stepPresetKey.
 */
#include "PresetStepper.h"
#include "PresetOrder.h"

#include <algorithm>

juce::String PresetStepper::target (const std::vector<juce::String>& orderedKeys, const juce::String& activeKey,
                                    int direction) const
{
    // With keys A, B, C and A active, a failed B makes the next step load C. A failed key that has
    // left the list is ignored.
    const bool passFailed = failedKey.isNotEmpty() && activeKey == activeKeyAtFailure
                            && std::find (orderedKeys.begin(), orderedKeys.end(), failedKey) != orderedKeys.end();
    return stepPresetKey (orderedKeys, passFailed ? failedKey : activeKey, direction);
}

void PresetStepper::loaded (const juce::String& key, bool succeeded, const juce::String& activeKey)
{
    failedKey = succeeded ? juce::String() : key;
    activeKeyAtFailure = succeeded ? juce::String() : activeKey;
}
