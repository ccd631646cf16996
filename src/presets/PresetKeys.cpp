/*
 * Interprets preset keys purely as text, without looking at the disk. Categories come from the
 * first slash and names from the last, so folders in between appear in neither.
 */
#include "PresetKeys.h"

#include <algorithm>

bool isFactoryPresetKey (const juce::String& key)
{
    const auto path = key.trim().replaceCharacter ('\\', '/');
    // "user\Bass" becomes "user/Bass" and is no factory key; "Factory/Drum Bus" is one.
    return path.containsChar ('/') && ! path.startsWithIgnoreCase ("User/");
}

bool splitPresetKey (const juce::String& key, juce::String& category, juce::String& name)
{
    const auto slash = key.indexOfChar ('/');
    // Refuses "Bass", "/Bass" and "User/". "A/B/C" passes and gives "A" and "C".
    if (slash <= 0 || slash == key.length() - 1)
        return false;

    category = key.substring (0, slash);
    name = key.fromLastOccurrenceOf ("/", false, false);
    // "A/B/" gets past the test above but has an empty name, so it fails here with category
    // already set; the outputs count only on true.
    return category.isNotEmpty() && name.isNotEmpty();
}

bool presetNameMatchesAny (const juce::StringArray& names, const juce::String& key)
{
    const auto name = key.containsChar ('/') && ! key.endsWithChar ('/') ? key.fromLastOccurrenceOf ("/", false, false)
                                                                          : key;
    return names.contains (name, true);
}

juce::String presetDisplayName (const juce::String& key)
{
    juce::String category, name;
    return splitPresetKey (key, category, name) ? name : key;
}

int findPresetKeyIndex (const std::vector<juce::String>& keys, const juce::String& key)
{
    // The whole list is searched for the exact text first, so an earlier "User/Bass" cannot hide a
    // later "User/bass".
    const auto exact = std::find (keys.begin(), keys.end(), key);
    const auto match = exact != keys.end() ? exact
                                           : std::find_if (keys.begin(), keys.end(),
                                                           [&] (const juce::String& k) { return k.equalsIgnoreCase (key); });
    return match != keys.end() ? (int) std::distance (keys.begin(), match) : -1;
}
