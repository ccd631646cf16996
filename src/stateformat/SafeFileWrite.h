#pragma once

#include <juce_core/juce_core.h>
#include <functional>

// Files are replaced only by a complete temporary file moved over them in one step. The
// temporary file lies beside the file it replaces, is hidden and never ends in ".qor", so neither
// a crash leftover nor a file being written is ever listed as a preset.
//
// A target that is a link is written through: the file its chain of links ends at is replaced,
// or created when the chain ends at a free name in an existing folder, and the link stays a link.
// A chain that ends in a missing folder is left as it is and nothing is written. A link that ends
// at anything else (a device, a FIFO, a folder) or never ends is replaced like any file that is not
// a regular one. The new file keeps the permissions of the regular file it replaces.
enum class TemporaryWriteResult
{
    written,
    cannotOpen,
    writeFailed,
    moveFailed
};

juce::File temporaryFileFor (const juce::File& target);

// Writes through a temporary file with a 32768-byte buffer; the temporary file is gone afterwards.
TemporaryWriteResult writeThroughTemporaryFile (const juce::File& target,
                                                const std::function<bool (juce::OutputStream&)>& write);

// True only when the target afterwards exists as a file holding exactly these bytes' count.
bool writeFileSafely (const juce::File& target, const void* bytes, size_t count);

// True when the target is a file holding exactly these bytes.
bool fileHoldsBytes (const juce::File& target, const void* bytes, size_t count);
