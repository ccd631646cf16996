#include "SafeFileWrite.h"
#include "stateformat/RegularFileRead.h"

#include <atomic>
#include <unistd.h>

// Hosts build instances on several threads at once: the process id and a counter that no two
// calls share give every writer a name of its own; a leftover of a crashed process is stepped over.
juce::File temporaryFileFor (const juce::File& target)
{
    static std::atomic<juce::uint64> namesGiven { 0 };
    const auto prefix = "." + target.getFileName() + "." + juce::String::toHexString ((juce::int64) ::getpid()) + "-"
                      + juce::String::toHexString ((juce::int64) namesGiven.fetch_add (1));
    return target.getParentDirectory().getNonexistentChildFile (prefix, ".tmp", false);
}

TemporaryWriteResult writeThroughTemporaryFile (const juce::File& target,
                                                const std::function<bool (juce::OutputStream&)>& write)
{
    juce::TemporaryFile temporary (target, temporaryFileFor (target));
    {
        juce::FileOutputStream out (temporary.getFile(), 32768);
        if (! out.openedOk())
            return TemporaryWriteResult::cannotOpen;

        const auto wrote = write (out);
        out.flush();
        // A short write to a full disk sets no error status: compare what reached the file.
        if (! wrote || out.getStatus().failed() || temporary.getFile().getSize() != out.getPosition())
            return TemporaryWriteResult::writeFailed;
    }
    return temporary.overwriteTargetFileWithTemporary() ? TemporaryWriteResult::written
                                                        : TemporaryWriteResult::moveFailed;
}

bool writeFileSafely (const juce::File& target, const void* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return false;

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory())
        return false;
    if (! parent.hasWriteAccess())
        return false;

    const auto result = writeThroughTemporaryFile (target, [&] (juce::OutputStream& out) { return out.write (bytes, count); });
    return result == TemporaryWriteResult::written && target.existsAsFile() && target.getSize() == (juce::int64) count;
}

bool fileHoldsBytes (const juce::File& target, const void* bytes, size_t count)
{
    if (! target.existsAsFile() || target.getSize() != (juce::int64) count)
        return false;

    juce::MemoryBlock content;
    return readRegularFile (target, count, content) && content.getSize() == count
        && std::memcmp (content.getData(), bytes, count) == 0;
}
