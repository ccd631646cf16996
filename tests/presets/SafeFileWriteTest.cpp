// The checked write of whole files: what it refuses, where its temporary file lies, and how it
// writes through links and keeps a file's permissions.
#include "common/TempHome.h"
#include "stateformat/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <vector>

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
struct Link
{
    const char* path;  // in the case's folder
    const char* names; // what the link holds; "~/" stands for the case's folder
};

// A write to "Kavro.settings" in a folder of its own, which the links make first.
struct WriteCase
{
    const char* what;
    std::vector<Link> links;
    const char* landsIn;          // the file that then holds the new content; nullptr: the write is refused
    std::optional<mode_t> before; // the mode of the file holding "old" there; none: no file there yet
};

const WriteCase writeCases[] {
    { "a link to an existing file", { { "Kavro.settings", "~/dotfiles/Kavro.settings" } }, "dotfiles/Kavro.settings", 0640 },
    { "a chain of links, each relative to its own folder",
      { { "Kavro.settings", "config/Kavro.settings" }, { "config/Kavro.settings", "../dotfiles/Kavro.settings" } },
      "dotfiles/Kavro.settings", 0600 },
    { "a dangling link", { { "Kavro.settings", "dotfiles/Kavro.settings" } }, "dotfiles/Kavro.settings", std::nullopt },
    { "a dangling link into a missing folder", { { "Kavro.settings", "~/gone/Kavro.settings" } }, nullptr, std::nullopt },
    { "a file only its owner may read", {}, "Kavro.settings", 0600 },
};

std::optional<struct stat> statusOf (const juce::File& f)
{
    struct stat info {};
    if (lstat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
    return info;
}

juce::String linkText (const char* names, const juce::File& folder)
{
    const juce::String text (names);
    return text.startsWith ("~/") ? folder.getChildFile (text.substring (2)).getFullPathName() : text;
}

// New files get 0644 here whatever umask the tests run under.
struct DefaultUmask
{
    const mode_t previous = umask (022);
    ~DefaultUmask() { umask (previous); }
};
} // namespace

TEST (SafeFileWrite, WritesThroughLinksAndKeepsPermissions)
{
    const DefaultUmask defaultUmask;
    for (const auto& c : writeCases)
    {
        SCOPED_TRACE (c.what);
        const kavro::test::TempHome home;
        const juce::File folder (home.folder().string());
        const auto target = folder.getChildFile ("Kavro.settings");

        for (const auto& link : c.links)
        {
            const auto file = folder.getChildFile (link.path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_EQ (symlink (linkText (link.names, folder).toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        }
        const auto written = c.landsIn != nullptr ? folder.getChildFile (c.landsIn) : juce::File();
        if (c.landsIn != nullptr)
        {
            ASSERT_TRUE (written.getParentDirectory().createDirectory());
        }
        if (c.before.has_value())
        {
            ASSERT_TRUE (written.replaceWithText ("old") && chmod (written.getFullPathName().toRawUTF8(), *c.before) == 0);
        }

        EXPECT_EQ (writeFileSafely (target, "new", 3), c.landsIn != nullptr);

        for (const auto& link : c.links)
        {
            const auto file = folder.getChildFile (link.path);
            const auto status = statusOf (file);
            EXPECT_TRUE (status.has_value() && S_ISLNK (status->st_mode)) << link.path;
            EXPECT_EQ (file.getNativeLinkedTarget(), linkText (link.names, folder)) << link.path;
        }
        if (c.landsIn != nullptr)
        {
            EXPECT_EQ (target.loadFileAsString(), "new");
            const auto status = statusOf (written);
            EXPECT_TRUE (status.has_value() && S_ISREG (status->st_mode));
            EXPECT_EQ (written.loadFileAsString(), "new");
            EXPECT_EQ (status.has_value() ? status->st_mode & 07777 : 0, c.before.value_or (0644));
            EXPECT_TRUE (written.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty());
        }
        else
        {
            EXPECT_FALSE (target.exists());
        }
        EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, true, "*.tmp").isEmpty());
    }
}
