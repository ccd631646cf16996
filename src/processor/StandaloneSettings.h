#pragma once

#include <juce_core/juce_core.h>

// The Standalone keeps its settings (audio set-up, window position and the plug-in's saved state
// as "filterState") in one file, which JUCE's Standalone holder reads without bounds: a FIFO
// there blocks the start-up, and a damaged saved state ("-1.", "4294967295.") makes it allocate
// whatever the text claims and throw before the window opens, on every start. The Standalone
// therefore checks the file with the plug-in's own bounded readers before JUCE sees it.
namespace StandaloneSettings
{
// Why the Standalone must not read this settings file, or an empty text when it may (a missing
// file is fine).
juce::String findFault (const juce::File& settingsFile);

// Moves a faulty settings file aside (beside it, with ".damaged" appended) and writes a message
// to the log, so that the Standalone starts from its default state. False only when a faulty file
// is still in place.
bool keepFaultyFileAside (const juce::File& settingsFile);
} // namespace StandaloneSettings
