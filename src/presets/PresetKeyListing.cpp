#include "PresetManager.h"

#include <algorithm>

// Every ".qor" file below the presets folder, hidden ones included. Linked folders are followed
// unless they lead back to a folder already being searched, so a link loop cannot hang the scan.
juce::StringArray PresetManager::listPresetKeys() const
{
    juce::StringArray keys;
    if (presetRoot == juce::File())
        return keys;
    for (const auto& file : presetRoot.findChildFiles (juce::File::findFiles, true, "*.qor",
                                                       juce::File::FollowSymlinks::noCycles))
    {
        const auto path = file.getRelativePathFrom (presetRoot).replaceCharacter ('\\', '/');
        const auto key = path.contains (".qor") ? path.upToLastOccurrenceOf (".qor", false, false) : path;
        if (key.isNotEmpty())
            keys.add (key);
    }
    std::sort (keys.begin(), keys.end(), [] (const juce::String& a, const juce::String& b)
               {
                   const auto caseless = a.compareIgnoreCase (b);
                   return caseless != 0 ? caseless < 0 : a.compare (b) < 0;
               });
    return keys;
}
