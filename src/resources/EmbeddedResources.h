#pragma once

// The files the plug-in carries inside itself: factory presets, fonts and images. The named
// arrays and their Size companions come from the generated header; this adds the lookups.
#include "EmbeddedResourcesData.h"

namespace EmbeddedResources
{
// The entry whose resource name has the same hash as the given one (names are not compared
// byte for byte). Null with size 0 for a null, empty or unknown name.
const char* findResource (const char* resourceNameUTF8, int& dataSizeInBytes);

// The file name of the entry with exactly this resource name, or null.
const char* getResourceFileName (const char* resourceNameUTF8);

// The first entry whose file name equals the given one ignoring case, or null with size 0.
const char* findResourceByFileName (const char* fileNameUTF8, int& dataSizeInBytes);
} // namespace EmbeddedResources
