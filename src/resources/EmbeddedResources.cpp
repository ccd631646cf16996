/*
 * Resolves names by linear scans in which the first match wins; a file-name lookup ends in the
 * hash lookup, so bytes and size come from one place.
 */
#include "EmbeddedResources.h"
#include "ResourceNameHash.h"

#include <juce_core/juce_core.h>
#include <cstring>

namespace EmbeddedResources
{
const char* findResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    // Cleared before any return, so a failed lookup never leaves the caller's old size standing.
    dataSizeInBytes = 0;
    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    const auto hash = resourceNameHash (resourceNameUTF8);
    for (int i = 0; i < resourceCount; ++i)
    {
        // Names sharing a hash yield the earliest such entry, so resource names need distinct
        // hashes: "Aa" and "BB" both give 2112 (65 * 31 + 97 and 66 * 31 + 66).
        if (table::nameHashes[i] == hash)
        {
            dataSizeInBytes = table::sizes[i];
            return table::data[i];
        }
    }
    return nullptr;
}

const char* getResourceFileName (const char* resourceNameUTF8)
{
    if (resourceNameUTF8 == nullptr)
        return nullptr;

    for (int i = 0; i < resourceCount; ++i)
        if (std::strcmp (resourceNames[i], resourceNameUTF8) == 0)
            return resourceFileNames[i];
    return nullptr;
}

const char* findResourceByFileName (const char* fileNameUTF8, int& dataSizeInBytes)
{
    dataSizeInBytes = 0;
    if (fileNameUTF8 == nullptr || *fileNameUTF8 == 0)
        return nullptr;

    const auto fileName = juce::String::fromUTF8 (fileNameUTF8);
    for (int i = 0; i < resourceCount; ++i)
        if (fileName.equalsIgnoreCase (juce::String::fromUTF8 (resourceFileNames[i])))
            return findResource (resourceNames[i], dataSizeInBytes);
    return nullptr;
}
} // namespace EmbeddedResources
