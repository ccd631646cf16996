/*
 * Turns typed text into a name fit for a preset file, or gives a message saying why it can't.
 * Forbidden characters become spaces, runs of spaces shrink to one, and the end is stripped before
 * and after the cut to length. The check for reserved names comes last, because the earlier steps
 * can produce one.
 */
#include "PresetNames.h"

namespace
{
const juce::String unusableName ("This preset name can't be used. Please choose another name.");

bool isForbiddenInName (juce::juce_wchar c)
{
    return c < 32 || c == 127 || juce::String ("\"*/:<>?\\|").containsChar (c);
}

juce::String withoutForbiddenCharacters (const juce::String& text)
{
    juce::String result;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        result += isForbiddenInName (*p) ? juce::juce_wchar (' ') : *p;
    return result;
}

juce::String withSingleSpaces (juce::String text)
{
    // One pass only halves a run: four spaces become two, which need another pass.
    while (text.contains ("  "))
        text = text.replace ("  ", " ");
    return text.trim();
}

// Trailing dots, white space and ".qor" endings go until none is left, so that "x.qor." cannot
// become the file of "x".
juce::String withCleanEnd (juce::String text)
{
    for (;;)
    {
        text = text.trimEnd();
        if (text.endsWithChar ('.'))
            text = text.dropLastCharacters (1);
        else if (text.endsWithIgnoreCase (".qor"))
            text = text.dropLastCharacters (4);
        else
            return text.trim();
    }
}

bool isUsableName (const juce::String& text)
{
    if (text.isEmpty() || text == "." || text == "..")
        return false;
    return ! isReservedDeviceName (text.toUpperCase().upToFirstOccurrenceOf (".", false, false));
}
} // namespace

bool sanitisePresetName (const juce::String& input, juce::String& clean, juce::String& error)
{
    // The input must not be the same string as clean or error, which are emptied before it is
    // read.
    clean.clear();
    error.clear();

    const auto trimmed = input.trim();
    if (trimmed.isEmpty())
    {
        error = "Preset name cannot be empty.";
        return false;
    }

    auto text = withCleanEnd (withSingleSpaces (withoutForbiddenCharacters (trimmed)));
    // The cut can leave a space, a dot or ".qor" at the new end, so the end is cleaned again.
    if (text.length() > maxPresetNameLength)
        text = withCleanEnd (text.substring (0, maxPresetNameLength));

    if (! isUsableName (text))
    {
        error = unusableName;
        return false;
    }

    clean = text;
    return true;
}

bool isReservedDeviceName (const juce::String& base)
{
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    // The length test keeps COM10 usable, and the digit test COM0.
    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT")) && base[3] >= '1' && base[3] <= '9';
}
