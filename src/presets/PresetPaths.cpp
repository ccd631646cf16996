/*
 * Cleans and checks relative preset paths, and joins them to folders. The checks work on text
 * alone and never look at the disk, so links are not followed. The check for shipped paths
 * normalises its own copy; a caller that goes on to use the path must normalise it too.
 */
#include "PresetPaths.h"

#include <string>

// One pass over the UTF-8 bytes ('/' and '\\' never occur inside a multi-byte character): a path
// from a host state or a hostile manifest may hold a hundred thousand slashes.
juce::String normalisePresetRelPath (const juce::String& text)
{
    const auto trimmed = text.trim();
    std::string path;
    path.reserve (trimmed.getNumBytesAsUTF8());
    bool previousWasSlash = true; // drops the leading slashes
    // "\Factory//A.qor" becomes "Factory/A.qor"; a single slash at the end is kept.
    for (auto* p = trimmed.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = *p == '\\' ? '/' : *p;
        if (c != '/' || ! previousWasSlash)
            path += c;
        previousWasSlash = c == '/';
    }
    return juce::String::fromUTF8 (path.data(), (int) path.size());
}

bool isShippedPresetPath (const juce::String& text)
{
    const auto path = normalisePresetRelPath (text);
    if (! path.containsChar ('/') || path.endsWithChar ('/') || path.contains ("..") || path.containsChar (':')
        || path.startsWithIgnoreCase ("User/"))
        return false;

    const auto folder = path.upToFirstOccurrenceOf ("/", false, false);
    const auto name = path.fromFirstOccurrenceOf ("/", false, false);
    // The name is everything after the first slash, so "Factory/Sub/A.qor" leaves "Sub/A.qor" and
    // is refused for its slash.
    return folder.equalsIgnoreCase ("Factory") && ! name.containsChar ('/') && ! name.startsWithChar ('.')
        && name.length() > 4 && name.endsWithIgnoreCase (".qor");
}

juce::File childFileExactly (const juce::File& folder, const juce::String& relativePath)
{
    // JUCE expands '~' only at the start of a full path, and here the folder comes first. An empty
    // folder would give a path at the root of the disk.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString()
                       + relativePath.replaceCharacter ('/', juce::File::getSeparatorChar()));
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    const auto filePath = file.getFullPathName().toStdString();
    auto folderPath = folder.getFullPathName().toStdString();
    if (filePath.empty() || folderPath.empty())
        return false;
    // Without the closing slash, "/a/Presets2/x" would count as inside "/a/Presets".
    if (folderPath.back() != '/')
        folderPath += '/';
    return filePath.size() > folderPath.size() && filePath.compare (0, folderPath.size(), folderPath) == 0;
}

juce::File childFolderOf (const juce::File& folder, const juce::String& relativePath)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (relativePath);
}
