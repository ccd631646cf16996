#include "PresetPaths.h"

juce::String normalisePresetRelPath (const juce::String& text)
{
    auto path = text.trim().replaceCharacter ('\\', '/');
    while (path.startsWithChar ('/'))
        path = path.substring (1);
    while (path.contains ("//"))
        path = path.replace ("//", "/");
    return path;
}

bool isShippedPresetPath (const juce::String& text)
{
    const auto path = normalisePresetRelPath (text);
    if (! path.containsChar ('/') || path.endsWithChar ('/') || path.contains ("..") || path.containsChar (':')
        || path.startsWithIgnoreCase ("User/"))
        return false;

    const auto folder = path.upToFirstOccurrenceOf ("/", false, false);
    const auto name = path.fromFirstOccurrenceOf ("/", false, false);
    return folder.equalsIgnoreCase ("Factory") && ! name.containsChar ('/') && ! name.startsWithChar ('.')
        && name.length() > 4 && name.endsWithIgnoreCase (".qor");
}
