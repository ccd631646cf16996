/*
 * Finds the per-user folder or gives an empty File. On Linux and BSD the home folder must be
 * named, be faithful UTF-8 and exist before JUCE is asked; the resulting path is checked on every
 * platform. Each call checks afresh, and only the log line is limited to one per process.
 */
#include "UserConfigFolder.h"
#include "FaithfulUtf8.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The home folder as JUCE finds it: HOME, or the account's entry when HOME is unset.
std::string homeFolderBytes()
{
    // A HOME that is set but empty is returned as it is, without turning to the account's entry,
    // and the caller then refuses it.
    if (const char* home = std::getenv ("HOME"))
        return home;
    if (const auto* account = getpwuid (getuid()); account != nullptr && account->pw_dir != nullptr)
        return account->pw_dir;
    return {};
}

bool isFolder (const std::string& path)
{
    struct stat info {};
    return stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
}

juce::File noFolder (const juce::String& why)
{
    static std::once_flag said;
    // A later refusal for another reason is not logged.
    std::call_once (said, [&] { juce::Logger::writeToLog ("Kavro keeps no files: " + why); });
    return {};
}
} // namespace

juce::File userConfigFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    const auto home = homeFolderBytes();
    if (home.empty())
        return noFolder ("there is no home folder (HOME is empty).");
    if (! isFaithfulUtf8 (home.data(), home.size()))
        return noFolder ("the home folder's name (HOME) is not UTF-8.");
    if (! isFolder (home))
        return noFolder ("the home folder " + juce::String::fromUTF8 (home.data(), (int) home.size()) + " does not exist.");
   #endif
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto path = folder.getFullPathName();
    if (path.isEmpty() || ! isFaithfulUtf8 (path.toRawUTF8(), path.getNumBytesAsUTF8()))
        return noFolder ("the folder for per-user files cannot be named.");
    return folder;
}
