#include "LinkChain.h"
#include "FaithfulUtf8.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// As many links in a row as the system itself follows before it gives up.
constexpr int maxLinksFollowed = 40;

// A user's link must never steer a save of root's onto a file of the system: root follows only
// its own links, the rule the kernel applies to links in shared folders.
bool mayFollow (const struct stat& link)
{
    return geteuid() != 0 || link.st_uid == 0;
}

// The link's target, its folder named as the system resolves it, so that no ".." or link in it is
// read as mere text (a relative link counts from the link's own folder). Nothing when that folder
// cannot be reached.
std::optional<fs::path> linkedPath (const fs::path& link)
{
    std::error_code error;
    const auto named = link.parent_path() / fs::read_symlink (link, error);
    const auto folder = error ? fs::path() : fs::canonical (named.parent_path(), error);
    if (error)
        return std::nullopt;
    return folder / named.filename();
}
} // namespace

std::optional<juce::File> fileAtEndOfLinks (const juce::File& target)
{
    fs::path path = target.getFullPathName().toStdString();
    for (int followed = 0; followed <= maxLinksFollowed; ++followed)
    {
        const auto here = followed == 0 ? target : juce::File (juce::String::fromUTF8 (path.c_str()));
        struct stat info {};
        if (lstat (path.c_str(), &info) != 0)
            return errno == ENOENT || errno == ENOTDIR ? here : target;
        if (S_ISREG (info.st_mode))
            return here;
        if (! S_ISLNK (info.st_mode))
            break;
        if (! mayFollow (info))
            return here;

        const auto next = linkedPath (path);
        if (! next.has_value())
            return std::nullopt;
        if (! isFaithfulUtf8 (next->native().data(), next->native().size()))
            break;
        path = *next;
    }
    return target;
}
