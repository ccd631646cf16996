#include "SafeFileWrite.h"
#include "RegularFileRead.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// As many links in a row as the system itself follows before it gives up.
constexpr int maxLinksFollowed = 40;

// The file a write to the target replaces or creates (see the header); nothing when the target's
// links end at a free name in a folder that cannot be reached, which is then left as it is.
std::optional<juce::File> fileWrittenFor (const juce::File& target)
{
    fs::path path = target.getFullPathName().toStdString();
    for (int followed = 0; followed <= maxLinksFollowed; ++followed)
    {
        std::error_code error;
        const auto type = fs::symlink_status (path, error).type();
        if (type == fs::file_type::regular || type == fs::file_type::not_found)
            return followed == 0 ? target : juce::File (path.string());
        if (type != fs::file_type::symlink)
            break;

        // A relative link counts from the link's folder; that folder is named as the system
        // resolves it, so that no ".." or link in it is read as mere text.
        const auto named = path.parent_path() / fs::read_symlink (path, error);
        const auto folder = error ? fs::path() : fs::canonical (named.parent_path(), error);
        if (error)
            return std::nullopt;
        path = folder / named.filename();
    }
    return target;
}

// The temporary file takes the permissions of the regular file it is to replace before a byte is
// written: a file that only its owner may read is never readable by anyone else, not even for a
// moment. A new file keeps the default permissions.
bool takePermissionsOf (const juce::File& replaced, const juce::File& temporary)
{
    struct stat info {};
    if (lstat (replaced.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return true;
    return chmod (temporary.getFullPathName().toRawUTF8(), info.st_mode & 07777) == 0;
}

TemporaryWriteResult replaceThroughTemporaryFile (const juce::File& file,
                                                  const std::function<bool (juce::OutputStream&)>& write)
{
    juce::TemporaryFile temporary (file, temporaryFileFor (file));
    {
        juce::FileOutputStream out (temporary.getFile(), 32768);
        if (! out.openedOk())
            return TemporaryWriteResult::cannotOpen;
        if (! takePermissionsOf (file, temporary.getFile()))
            return TemporaryWriteResult::writeFailed;

        const auto wrote = write (out);
        out.flush();
        // A short write to a full disk sets no error status: compare what reached the file.
        if (! wrote || out.getStatus().failed() || temporary.getFile().getSize() != out.getPosition())
            return TemporaryWriteResult::writeFailed;
    }
    return temporary.overwriteTargetFileWithTemporary() ? TemporaryWriteResult::written
                                                        : TemporaryWriteResult::moveFailed;
}
} // namespace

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
    const auto file = fileWrittenFor (target);
    return file.has_value() ? replaceThroughTemporaryFile (*file, write) : TemporaryWriteResult::cannotOpen;
}

bool writeFileSafely (const juce::File& target, const void* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return false;

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory())
        return false;

    const auto file = fileWrittenFor (target);
    if (! file.has_value() || ! file->getParentDirectory().hasWriteAccess())
        return false;

    const auto result = replaceThroughTemporaryFile (*file, [&] (juce::OutputStream& out) { return out.write (bytes, count); });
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
