#include "RegularFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool isRegular (const struct stat& info) noexcept { return S_ISREG (info.st_mode); }

// Reads until the end of the file or until more than maxBytes have arrived.
bool readAtMost (int fd, size_t maxBytes, juce::MemoryBlock& out)
{
    constexpr size_t chunkBytes = 16 * 1024;
    juce::MemoryBlock data;
    size_t total = 0;
    for (;;)
    {
        const auto wanted = std::min (chunkBytes, maxBytes + 1 - total);
        data.ensureSize (total + wanted);
        const auto got = ::read (fd, static_cast<char*> (data.getData()) + total, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += (size_t) got;
        if (total > maxBytes)
            return false;
    }
    data.setSize (total);
    out = std::move (data);
    return true;
}
} // namespace

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out)
{
    const auto path = file.getFullPathName();
    struct stat info {};
    // Tested before opening, because opening a FIFO waits for a writer and opening a device may
    // act on it.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! isRegular (info))
        return false;

    // Tested again on what was opened, in case the file was swapped in between; O_NONBLOCK keeps
    // that open from waiting.
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const juce::ScopeGuard closeFile { [fd] { ::close (fd); } };

    return ::fstat (fd, &info) == 0 && isRegular (info) && readAtMost (fd, maxBytes, out);
}
