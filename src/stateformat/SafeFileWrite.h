#pragma once

#include <juce_core/juce_core.h>
#include <functional>

// Files are replaced only by a complete temporary file moved over them in one step. The
// temporary file lies beside the file it replaces, is hidden and never ends in ".qor", so neither
// a crash leftover nor a file being written is ever listed as a preset.
//
// The user's files (presets, settings) are written through links: the file the chain of links
// ends at is replaced, or created when the chain ends at a free name in an existing folder, and
// the link stays a link (see fileAtEndOfLinks). A chain that ends in a missing folder is left as
// it is and nothing is written. The plug-in's own files replace a link that stands in their place
// and leave what it named alone.
//
// The new file keeps the permissions of the regular file it replaces, and, written by root, that
// file's owner and group. It never grants anybody more than the old one did: a drive that refuses
// the mode still takes the file where the new one is no less private, and otherwise the write
// fails with the system's reason and the old file stays as it was.
enum class TemporaryWriteResult
{
    written,
    cannotOpen,
    writeFailed,
    moveFailed
};

enum class LinkRule
{
    writeThrough, // the user's files
    replace       // the plug-in's own files
};

// What a write came to and, when it failed, the system's error number at the step that failed.
struct FileWriteOutcome
{
    TemporaryWriteResult result = TemporaryWriteResult::cannotOpen;
    int systemError = 0;

    bool written() const noexcept { return result == TemporaryWriteResult::written; }
};

juce::File temporaryFileFor (const juce::File& target);

// Writes through a temporary file with a 32768-byte buffer, through links; the temporary file is
// gone afterwards.
FileWriteOutcome writeThroughTemporaryFile (const juce::File& target,
                                            const std::function<bool (juce::OutputStream&)>& write);

// Creates the target's folder when it is missing and writes the bytes there; written only when the
// target afterwards exists as a file holding exactly these bytes' count.
FileWriteOutcome writeWholeFile (const juce::File& target, const void* bytes, size_t count,
                                 LinkRule links = LinkRule::writeThrough);

// True when writeWholeFile wrote the file.
bool writeFileSafely (const juce::File& target, const void* bytes, size_t count,
                      LinkRule links = LinkRule::writeThrough);

// True when the target is a file holding exactly these bytes.
bool fileHoldsBytes (const juce::File& target, const void* bytes, size_t count);
