#pragma once

#include <juce_core/juce_core.h>

// Reads a file that comes from outside (a preset, the factory manifest, saved settings) without
// trusting it: only a regular file is opened (never a FIFO, a device or a folder, whatever a link
// points at) and never more than maxBytes + 1 bytes are read, whatever the file system reports as
// its size. False when the file is not a regular file, cannot be read or holds more than maxBytes.
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out);
