#include "SafeFileWrite.h"
#include "LinkChain.h"
#include "RegularFileRead.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The file's own status: a link is not followed.
std::optional<struct stat> statusOf (const juce::File& file)
{
    struct stat info {};
    if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
    return info;
}

// The temporary file takes the owner and permissions of the regular file it is to replace before a
// byte is written: a file that only its owner may read is never readable by anyone else, not even
// for a moment. Root gives another user's file back to them. A drive that refuses the mode (one
// mounted for everyone, where chmod fails) still takes the file as long as the new one grants
// nobody more than the old one did; the call is not made where nothing would change. Anything
// else refused is the write's failure, with the system's reason. A new file keeps the defaults.
int takeOwnerAndPermissionsOf (const juce::File& replaced, const juce::File& temporary)
{
    const auto old = statusOf (replaced);
    const auto now = statusOf (temporary);
    if (! old.has_value() || ! S_ISREG (old->st_mode) || ! now.has_value())
        return 0;

    const auto* path = temporary.getFullPathName().toRawUTF8();
    const auto ownedElsewhere = old->st_uid != now->st_uid || old->st_gid != now->st_gid;
    if (geteuid() == 0 && ownedElsewhere && chown (path, old->st_uid, old->st_gid) != 0)
        return errno;

    const auto mode = (mode_t) (old->st_mode & 07777);
    if ((now->st_mode & 07777) == mode || chmod (path, mode) == 0)
        return 0;
    const auto refused = errno;
    const auto grantsMore = (now->st_mode & 0777 & ~mode) != 0;
    return grantsMore ? refused : 0;
}

// The system's reason for a failed write. A short write sets no error status (the call after it
// would meet the error): the file has reached the process's size limit, or the disk is full.
int writeErrorOf (const juce::FileOutputStream& out, juce::int64 bytesReached)
{
    if (out.getStatus().failed())
        return errno; // as the failed call left it: no call since has failed
    rlimit limit {};
    const auto atSizeLimit = getrlimit (RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                          && (rlim_t) bytesReached >= limit.rlim_cur;
    return atSizeLimit ? EFBIG : ENOSPC;
}

FileWriteOutcome replaceThroughTemporaryFile (const juce::File& file,
                                              const std::function<bool (juce::OutputStream&)>& write)
{
    juce::TemporaryFile temporary (file, temporaryFileFor (file));
    {
        juce::FileOutputStream out (temporary.getFile(), 32768);
        if (! out.openedOk())
            return { TemporaryWriteResult::cannotOpen, errno };
        if (const auto refused = takeOwnerAndPermissionsOf (file, temporary.getFile()))
            return { TemporaryWriteResult::writeFailed, refused };

        const auto wrote = write (out);
        out.flush();
        // A short write to a full disk sets no error status: compare what reached the file.
        const auto bytesReached = temporary.getFile().getSize();
        if (! wrote || out.getStatus().failed() || bytesReached != out.getPosition())
            return { TemporaryWriteResult::writeFailed, writeErrorOf (out, bytesReached) };
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        return { TemporaryWriteResult::moveFailed, errno };
    return { TemporaryWriteResult::written, 0 };
}

// A folder that is missing is created; the error is the system's when that fails.
int errorMakingFolder (const juce::File& folder)
{
    std::error_code error;
    std::filesystem::create_directories (folder.getFullPathName().toStdString(), error);
    return error.value();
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

FileWriteOutcome writeThroughTemporaryFile (const juce::File& target,
                                            const std::function<bool (juce::OutputStream&)>& write)
{
    const auto file = fileAtEndOfLinks (target);
    return file.has_value() ? replaceThroughTemporaryFile (*file, write)
                            : FileWriteOutcome { TemporaryWriteResult::cannotOpen, ENOENT };
}

FileWriteOutcome writeWholeFile (const juce::File& target, const void* bytes, size_t count, LinkRule links)
{
    if (bytes == nullptr || count == 0)
        return { TemporaryWriteResult::writeFailed, EINVAL };
    if (target == juce::File())
        return { TemporaryWriteResult::cannotOpen, ENOENT };

    if (const auto error = errorMakingFolder (target.getParentDirectory()))
        return { TemporaryWriteResult::cannotOpen, error };

    const auto file = links == LinkRule::writeThrough ? fileAtEndOfLinks (target) : std::optional (target);
    if (! file.has_value())
        return { TemporaryWriteResult::cannotOpen, ENOENT };
    if (access (file->getParentDirectory().getFullPathName().toRawUTF8(), W_OK) != 0)
        return { TemporaryWriteResult::cannotOpen, errno };

    const auto outcome = replaceThroughTemporaryFile (*file, [&] (juce::OutputStream& out) { return out.write (bytes, count); });
    if (outcome.written() && ! (target.existsAsFile() && target.getSize() == (juce::int64) count))
        return { TemporaryWriteResult::moveFailed, EIO };
    return outcome;
}

bool writeFileSafely (const juce::File& target, const void* bytes, size_t count, LinkRule links)
{
    return writeWholeFile (target, bytes, count, links).written();
}

bool fileHoldsBytes (const juce::File& target, const void* bytes, size_t count)
{
    if (! target.existsAsFile() || target.getSize() != (juce::int64) count)
        return false;

    juce::MemoryBlock content;
    return readRegularFile (target, count, content) && content.getSize() == count
        && std::memcmp (content.getData(), bytes, count) == 0;
}
