#pragma once

#include "stateformat/ParameterIds.h"

#include <juce_core/juce_core.h>

// One preset of the editor's list. In the cache the display name is the key itself; grouping by
// category turns it into the last part of the key.
struct PresetEntry
{
    juce::String key;
    juce::String displayName;
    bool isFactory = false;

    bool operator== (const PresetEntry& other) const
    {
        return key == other.key && displayName == other.displayName && isFactory == other.isFactory;
    }
};

// What an empty list shows: the default preset, which every key falls back to.
inline PresetEntry defaultPresetEntry()
{
    return { defaultPresetKey, "Default", true };
}
