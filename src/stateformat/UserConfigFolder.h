#pragma once

#include <juce_core/juce_core.h>

// The folder that holds every per-user file of ours: JUCE's user application-data folder
// (~/.config on Linux). Where it cannot be used, the plug-in keeps no files at all.
//
// A home folder that does not exist is never made (system accounts have HOME=/nonexistent), and
// one whose name is not UTF-8 is never used: JUCE keeps such a name's bytes in a String as they
// are while its other String operations decode them, so its path operations would disagree with
// each other and with the system. A missing folder inside an existing home folder is still made
// by whoever writes there.

// The folder, or juce::File() where there is none; the first call of a process that finds none
// logs one line that says why.
juce::File userConfigFolder();

// True when bytes read as UTF-8 give back exactly the same bytes.
bool isFaithfulUtf8 (const char* bytes, size_t count);
