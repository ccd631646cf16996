/*
 * Sorts presets into category groups and lays these out as one sequence of sections, which serves
 * both the browser and previous/next stepping. Entries are first grouped by the category part of
 * their key and sorted within each group; the sections then follow the category order and end with
 * "User". Stepping flattens the sections into a list of keys and moves through it by index. The
 * two uses differ only in whether loose presets that share a factory name are left out.
 */
#include "PresetOrder.h"
#include "PresetKeys.h"

#include <algorithm>

namespace
{
int naturalCompare (const juce::String& a, const juce::String& b)
{
    return a.toLowerCase().compareNatural (b.toLowerCase(), true);
}

bool pinsDefault (const juce::String& category)
{
    return category.equalsIgnoreCase ("Factory");
}

bool isDefaultKey (const PresetEntry& entry)
{
    return entry.key.equalsIgnoreCase (defaultPresetKey);
}

// The names of the presets in the folder named exactly "Factory".
juce::StringArray factoryNames (const PresetGroups& groups)
{
    juce::StringArray names;
    if (const auto factory = groups.byCategory.find ("Factory"); factory != groups.byCategory.end())
        for (const auto& entry : factory->second)
            names.add (entry.displayName);
    return names;
}

std::vector<PresetSection> presetSections (const std::vector<PresetEntry>& entries, bool hideLooseFactoryNames)
{
    const auto groups = groupPresetsByCategory (entries);
    std::vector<PresetSection> sections;
    // The order is built from the keys of the same map, so at() finds every category.
    for (const auto& category : presetCategoryOrder (groups))
        sections.push_back ({ category, groups.byCategory.at (category) });

    PresetSection user { "User", {} };
    if (const auto found = groups.byCategory.find ("User"); found != groups.byCategory.end())
        user.entries = found->second;

    // For stepping the list of hidden names stays empty, so the loose presets remain reachable
    // with previous and next even where the browser leaves them out.
    const auto hidden = hideLooseFactoryNames ? factoryNames (groups) : juce::StringArray();
    for (const auto& entry : groups.uncategorised)
        if (! presetNameMatchesAny (hidden, entry.key))
            user.entries.push_back (entry);

    sections.push_back (std::move (user));
    return sections;
}
} // namespace

bool presetTextLess (const juce::String& a, const juce::String& b)
{
    const auto natural = naturalCompare (a, b);
    return natural != 0 ? natural < 0 : a.compare (b) < 0;
}

bool presetKeyLess (const PresetEntry& a, const PresetEntry& b)
{
    return presetTextLess (a.key, b.key);
}

bool presetEntryLess (bool pinDefault, const PresetEntry& a, const PresetEntry& b)
{
    // Decides only when exactly one of the two is the default; otherwise the names decide, which
    // keeps the order consistent for std::sort.
    if (pinDefault && isDefaultKey (a) != isDefaultKey (b))
        return isDefaultKey (a);

    const auto natural = naturalCompare (a.displayName, b.displayName);
    return natural != 0 ? natural < 0 : presetTextLess (a.key, b.key);
}

PresetGroups groupPresetsByCategory (const std::vector<PresetEntry>& entries)
{
    PresetGroups groups;
    for (const auto& entry : entries)
    {
        // The entry shows only its name part but keeps the whole key, which stepping hands out
        // later.
        juce::String category, name;
        if (splitPresetKey (entry.key, category, name))
            groups.byCategory[category].push_back ({ entry.key, name, entry.isFactory });
        else
            groups.uncategorised.push_back (entry);
    }

    for (auto& [category, members] : groups.byCategory)
    {
        const auto pin = pinsDefault (category);
        std::sort (members.begin(), members.end(),
                   [pin] (const PresetEntry& a, const PresetEntry& b) { return presetEntryLess (pin, a, b); });
    }
    std::sort (groups.uncategorised.begin(), groups.uncategorised.end(), presetKeyLess);

    // With no presets at all, the default entry stands in as a loose preset, so the groups are
    // never completely empty.
    if (groups.byCategory.empty() && groups.uncategorised.empty())
        groups.uncategorised.push_back (defaultPresetEntry());
    return groups;
}

juce::StringArray presetCategoryOrder (const PresetGroups& groups)
{
    std::vector<juce::String> names;
    for (const auto& [category, members] : groups.byCategory)
        if (category != "User")
            names.push_back (category);
    std::sort (names.begin(), names.end(), presetTextLess);

    // Runs after the sort: the rotation moves the first match to the front and keeps the rest in
    // order, so Bass, Factory, Keys becomes Factory, Bass, Keys. If "Factory" and "factory" both
    // exist, the exact order of the texts puts "Factory" first.
    const auto factory = std::find_if (names.begin(), names.end(), pinsDefault);
    if (factory != names.end())
        std::rotate (names.begin(), factory, factory + 1);
    return juce::StringArray (names.data(), (int) names.size());
}

std::vector<PresetSection> getBrowserPresetSections (const std::vector<PresetEntry>& entries)
{
    return presetSections (entries, true);
}

std::vector<juce::String> getOrderedPresetKeys (const std::vector<PresetEntry>& entries)
{
    std::vector<juce::String> keys;
    for (const auto& section : presetSections (entries, false))
        for (const auto& entry : section.entries)
            keys.push_back (entry.key);
    return keys;
}

juce::String stepPresetKey (const std::vector<juce::String>& orderedKeys, const juce::String& activeKey, int direction)
{
    const auto count = (int) orderedKeys.size();
    if (count == 0)
        return {};

    // A blank active key stands for the default preset.
    const auto trimmed = activeKey.trim();
    const auto index = juce::jmax (0, findPresetKeyIndex (orderedKeys, trimmed.isEmpty() ? juce::String (defaultPresetKey) : trimmed));
    // Going back adds count - 1 instead of subtracting 1, because % of a negative number would
    // give a negative index. With five keys, back from 0 gives 4 % 5 = 4, and next from 4 gives 5
    // % 5 = 0. A direction of 0 steps forward.
    return orderedKeys[(size_t) ((index + (direction < 0 ? count - 1 : 1)) % count)];
}
