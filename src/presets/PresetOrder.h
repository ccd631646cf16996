#pragma once

#include "PresetEntry.h"

#include <map>
#include <vector>

// The order presets are stepped through and browsed in: "Factory" (with Default at its head),
// the other folders by name, "User", then the presets outside any folder.

// Natural order of the lower-cased texts (digit runs compare by value), then the exact text, so
// that "Bass" and "bass" have an order too.
bool presetTextLess (const juce::String& a, const juce::String& b);

// Entries by key, in the order above.
bool presetKeyLess (const PresetEntry& a, const PresetEntry& b);

// Order within one category: by lower-cased display name, with "Factory/Default" first when pinned.
bool presetEntryLess (bool pinDefault, const PresetEntry& a, const PresetEntry& b);

struct PresetGroups
{
    // Category to its entries, each shown by its name part.
    std::map<juce::String, std::vector<PresetEntry>> byCategory;
    // Bare names and keys without a name part, by key.
    std::vector<PresetEntry> uncategorised;
};

PresetGroups groupPresetsByCategory (const std::vector<PresetEntry>& entries);

// The categories before "User": "Factory" first, then the others by name. Only the folder named
// exactly "User" is left for the end; "user" is an ordinary category.
juce::StringArray presetCategoryOrder (const PresetGroups& groups);

// One heading of the browser with the presets under it.
struct PresetSection
{
    juce::String category;
    std::vector<PresetEntry> entries;
};

// The browser's sections: those of the category order, then always "User" with the user presets
// followed by the presets outside any folder. A loose preset named like a factory preset (a stray
// "Default.qor" in the presets folder) is left out here but still stepped through.
std::vector<PresetSection> getBrowserPresetSections (const std::vector<PresetEntry>& entries);

// Every key in previous/next order.
std::vector<juce::String> getOrderedPresetKeys (const std::vector<PresetEntry>& entries);

// The key that previous (direction < 0) or next stepping loads after the active key, wrapping at
// both ends; a key not in the list steps as if it were the first. Empty when there are no keys.
juce::String stepPresetKey (const std::vector<juce::String>& orderedKeys, const juce::String& activeKey, int direction);
