// The checked write of whole files: what it refuses, where its temporary file lies, how it writes
// through links, and how it keeps a file's permissions and owner where the drive allows.
#include "common/RefusedSystemCalls.h"
#include "common/TempHome.h"
#include "common/Watchdog.h"
#include "stateformat/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using kavro::test::RefusedSystemCalls;

TEST (SafeFileWrite, RefusesNothingToWriteAndKeepsTheTarget)
{
    const auto target = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("kept.qor");
    ASSERT_TRUE (target.replaceWithText ("old"));
    EXPECT_FALSE (writeFileSafely (target, "new", 0));
    EXPECT_FALSE (writeFileSafely (target, nullptr, 3));
    EXPECT_EQ (target.loadFileAsString(), "old");

    EXPECT_TRUE (writeFileSafely (target, "new", 3));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_TRUE (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty());
}

TEST (SafeFileWrite, TemporaryFilesAreHiddenAndNeverPresets)
{
    const auto target = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Drum Bus.qor");
    const auto temporary = temporaryFileFor (target);
    EXPECT_EQ (temporary.getParentDirectory(), target.getParentDirectory());
    EXPECT_TRUE (temporary.getFileName().startsWithChar ('.'));
    EXPECT_FALSE (temporary.getFileName().endsWithIgnoreCase (".qor"));
    EXPECT_NE (temporary, temporaryFileFor (target));
}

namespace
{
namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr mode_t defaultMode = 0644;
// Files a write must leave alone have a mode of their own, so that a new file taking theirs shows.
constexpr mode_t untouchedMode = 04750;

struct Link
{
    std::string path;  // in the case's folder
    std::string names; // what the link holds; "~/" stands for the case's folder
    std::optional<uid_t> owner = std::nullopt; // when not the test's user
};

enum class Refused
{
    nothing,
    chmod,
    chown
};

// A write to "Kavro.settings" in a folder of its own, which the links make first.
struct WriteCase
{
    const char* what;
    std::vector<Link> links;
    const char* landsIn;          // the file that then holds the new content; nullptr: the write is refused
    std::optional<mode_t> before; // the mode of the file holding "old" there; none: no file there yet
    mode_t after;                 // its mode afterwards
    std::vector<std::string> untouched = {};   // files holding "old" that the write leaves as they are
    Refused refused = Refused::nothing;        // what the drive refuses
    std::optional<uid_t> ownerBefore = std::nullopt; // the file's owner and group, when not the test's user
    std::optional<uid_t> ownerAfter = std::nullopt;
    bool written = true; // false: the write fails and the file there keeps "old"
};

const WriteCase writeCases[] {
    { "a link to an existing file", { { "Kavro.settings", "~/dotfiles/Kavro.settings" } }, "dotfiles/Kavro.settings", 0640, 0640 },
    { "a chain of links, each relative to its own folder",
      { { "Kavro.settings", "config/Kavro.settings" }, { "config/Kavro.settings", "../dotfiles/Kavro.settings" } },
      "dotfiles/Kavro.settings", 0600, 0600 },
    { "a relative link inside a linked folder, which counts from the folder the system resolves",
      { { "store/config/Kavro.settings", "../dotfiles/Kavro.settings" }, { "config", "store/config" },
        { "Kavro.settings", "config/Kavro.settings" } },
      "store/dotfiles/Kavro.settings", 0600, 0600, { "dotfiles/Kavro.settings" } },
    { "a dangling link", { { "Kavro.settings", "dotfiles/Kavro.settings" } }, "dotfiles/Kavro.settings", std::nullopt, defaultMode },
    { "a dangling link into a missing folder", { { "Kavro.settings", "~/gone/Kavro.settings" } }, nullptr, std::nullopt, 0 },
    { "a link loop", { { "Kavro.settings", "loop" }, { "loop", "Kavro.settings" } }, "Kavro.settings", std::nullopt, defaultMode },
    { "a link to a name that is not UTF-8", { { "Kavro.settings", "dot/Kavro\xe9.settings" } }, "Kavro.settings",
      std::nullopt, defaultMode, { "dot/Kavro\xe9.settings" } },
    // JUCE would read the overlong "\xc0\xaf" as '/' and look for the file's folder elsewhere.
    { "a link to a name JUCE cannot keep whole", { { "Kavro.settings", "dot/Kavro\xc0\xaf" "1.settings" } }, "Kavro.settings",
      std::nullopt, defaultMode, { "dot/Kavro\xc0\xaf" "1.settings" } },
    { "a file only its owner may read", {}, "Kavro.settings", 0600, 0600 },
    // The new file would be readable by everyone: the old one stays.
    { "a file only its owner may read, on a drive that refuses chmod", {}, "Kavro.settings", 0600, 0600, {}, Refused::chmod,
      std::nullopt, std::nullopt, false },
    { "a file of the default mode, on a drive that refuses chmod", {}, "Kavro.settings", defaultMode, defaultMode, {}, Refused::chmod },
};

// Root writing files and following links of another user.
const WriteCase rootCases[] {
    { "another user's file that only they may read", {}, "Kavro.settings", 0600, 0600, {}, Refused::nothing, nobody, nobody },
    { "root's link to another user's file", { { "Kavro.settings", "~/dotfiles/Kavro.settings" } }, "dotfiles/Kavro.settings",
      0600, 0600, {}, Refused::nothing, nobody, nobody },
    { "another user's link to a file of root's", { { "Kavro.settings", "~/system/passwd", nobody } }, "Kavro.settings",
      std::nullopt, defaultMode, { "system/passwd" } },
    { "root's link to another user's link to a file of root's",
      { { "Kavro.settings", "config/Kavro.settings" }, { "config/Kavro.settings", "~/system/passwd", nobody } },
      "config/Kavro.settings", std::nullopt, defaultMode, { "system/passwd" } },
    // Root's new file would shut the user out: the old one stays.
    { "another user's file that only they may read, on a drive that refuses chown", {}, "Kavro.settings", 0600,
      0600, {}, Refused::chown, nobody, nobody, false },
};

std::optional<struct stat> statusOf (const fs::path& path)
{
    struct stat info {};
    if (lstat (path.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

std::string linkText (const std::string& names, const fs::path& folder)
{
    return names.rfind ("~/", 0) == 0 ? (folder / names.substr (2)).string() : names;
}

bool writeOld (const fs::path& file, std::optional<mode_t> mode, std::optional<uid_t> owner)
{
    fs::create_directories (file.parent_path());
    std::ofstream (file) << "old";
    return (! mode.has_value() || chmod (file.c_str(), *mode) == 0)
        && (! owner.has_value() || chown (file.c_str(), *owner, *owner) == 0);
}

std::string contentOf (const fs::path& file)
{
    std::ifstream in (file);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

// Every regular file in the folder and below, links not followed.
std::set<std::string> regularFilesIn (const fs::path& folder)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator (folder))
        if (entry.symlink_status().type() == fs::file_type::regular)
            files.insert (entry.path().lexically_relative (folder).string());
    return files;
}

// New files get 0644 here whatever umask the tests run under.
struct DefaultUmask
{
    const mode_t previous = umask (022);
    ~DefaultUmask() { umask (previous); }
};

void runWriteCase (const WriteCase& c)
{
    const DefaultUmask defaultUmask;
    const kavro::test::TempHome home;
    const auto& folder = home.folder();
    const auto target = folder / "Kavro.settings";

    for (const auto& link : c.links)
    {
        const auto file = folder / link.path;
        fs::create_directories (file.parent_path());
        ASSERT_EQ (symlink (linkText (link.names, folder).c_str(), file.c_str()), 0) << link.path;
        if (link.owner.has_value())
        {
            ASSERT_EQ (lchown (file.c_str(), *link.owner, *link.owner), 0);
        }
    }
    if (c.landsIn != nullptr)
    {
        fs::create_directories ((folder / c.landsIn).parent_path());
        if (c.before.has_value())
        {
            ASSERT_TRUE (writeOld (folder / c.landsIn, c.before, c.ownerBefore));
        }
    }
    for (const auto& file : c.untouched)
        ASSERT_TRUE (writeOld (folder / file, untouchedMode, std::nullopt));

    const RefusedSystemCalls refusedCalls;
    RefusedSystemCalls::chmod = c.refused == Refused::chmod;
    RefusedSystemCalls::chown = c.refused == Refused::chown;
    RefusedSystemCalls::chmodCalls = 0;
    {
        // A write that followed links without end would stall the run.
        const kavro::test::Watchdog watchdog (c.what, std::chrono::seconds (10));
        EXPECT_EQ (writeFileSafely (juce::File (target.string()), "new", 3), c.landsIn != nullptr && c.written);
    }
    // The mode is set only where it changes: a drive mounted for everyone refuses even that.
    if (c.before.value_or (defaultMode) == defaultMode)
    {
        EXPECT_EQ (RefusedSystemCalls::chmodCalls, 0);
    }

    for (const auto& link : c.links)
    {
        if (link.path == (c.landsIn != nullptr ? c.landsIn : ""))
            continue; // replaced by the new file
        const auto status = statusOf (folder / link.path);
        EXPECT_TRUE (status.has_value() && S_ISLNK (status->st_mode)) << link.path;
        EXPECT_EQ (fs::read_symlink (folder / link.path).string(), linkText (link.names, folder)) << link.path;
    }
    std::set<std::string> expectedFiles (c.untouched.begin(), c.untouched.end());
    for (const auto& file : c.untouched)
    {
        EXPECT_EQ (contentOf (folder / file), "old") << file;
        const auto status = statusOf (folder / file);
        EXPECT_TRUE (status.has_value() && (status->st_mode & 07777) == untouchedMode) << file;
    }
    if (c.landsIn != nullptr)
    {
        const auto content = c.written ? "new" : "old";
        expectedFiles.insert (c.landsIn);
        EXPECT_EQ (contentOf (target), content);
        const auto status = statusOf (folder / c.landsIn);
        ASSERT_TRUE (status.has_value() && S_ISREG (status->st_mode));
        EXPECT_EQ (contentOf (folder / c.landsIn), content);
        EXPECT_EQ (status->st_mode & 07777, c.after);
        EXPECT_EQ (status->st_uid, c.ownerAfter.value_or (geteuid()));
        EXPECT_EQ (status->st_gid, c.ownerAfter.value_or (getegid()));
    }
    else
    {
        EXPECT_FALSE (fs::exists (target));
    }
    EXPECT_EQ (regularFilesIn (folder), expectedFiles) << "no other file, no temporary file left";
}
} // namespace

TEST (SafeFileWrite, WritesThroughLinksAndKeepsPermissions)
{
    for (const auto& c : writeCases)
    {
        SCOPED_TRACE (c.what);
        runWriteCase (c);
    }
}

TEST (SafeFileWrite, RootKeepsTheOwnerAndFollowsOnlyItsOwnLinks)
{
    const kavro::test::TempHome probeHome;
    const auto probe = probeHome.folder() / "probe";
    if (geteuid() != 0 || ! writeOld (probe, std::nullopt, nobody))
        GTEST_SKIP() << "changing a file's owner needs root";

    for (const auto& c : rootCases)
    {
        SCOPED_TRACE (c.what);
        runWriteCase (c);
    }
}
