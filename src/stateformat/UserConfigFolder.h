#pragma once

#include <juce_core/juce_core.h>

// The folder that holds every per-user file of ours: JUCE's user application-data folder
// (~/.config on Linux). Where it cannot be used, the plug-in keeps no files at all.
//
// A home folder that does not exist is never made (system accounts have HOME=/nonexistent), and
// one whose name is not faithful UTF-8 (see isFaithfulUtf8) is never used. A missing folder inside
// an existing home folder is still made by whoever writes there.

// The folder, or juce::File() where there is none; the first call of a process that finds none
// logs one line that says why.
juce::File userConfigFolder();
