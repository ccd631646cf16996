/*
 * Checks what constructing the preset store does to the factory presets on disk and to the
 * manifest that lists them. A typical test calls makeStore for a whole install, changes something
 * in the folders, calls it again and compares files, manifest and leftovers. Two flags outside the
 * fixture link the steps: embeddedPresetsWrittenThisProcess decides whether the first install
 * phase runs again, and factoryPresetsUpdateFailed tells how the latest construction ended. Tests
 * that restrict the process itself construct the store in a forked child and pass the flag back as
 * its exit code. The PresetPaths tests need no store and check the path rules with plain strings.
 */
#include "ChildProcess.h"
#include "PresetTestFixture.h"
#include "presets/PresetPaths.h"

#include <thread>

using kavro::test::PresetTest;
using kavro::test::currentManifest;
using kavro::test::shippedFileNames;

class FactoryInstall : public PresetTest
{
protected:
    // Compares bytes, not just existence, and uses EXPECT so that one run names every file that
    // differs.
    void expectAllFactoryFilesInstalled()
    {
        for (auto* name : shippedFileNames)
            EXPECT_EQ (contentOf (factoryFile (name)), embedded (name)) << name;
    }
};

TEST_F (FactoryInstall, FirstRunCreatesTheFoldersAndInstallsEveryFactoryPreset)
{
    // Set beforehand, so the last check proves that a successful construction clears the flag and
    // does not merely leave it alone.
    factoryPresetsUpdateFailed = true;
    auto store = makeStore();

    for (auto* folder : { "Qorvane", "Qorvane/Kavro", "Qorvane/Kavro/Presets", "Qorvane/Kavro/Presets/Factory", "Qorvane/Kavro/Presets/User" })
        EXPECT_TRUE (appData.getChildFile (folder).isDirectory()) << folder;
    EXPECT_EQ (store->presetRoot, presetRoot());
    expectAllFactoryFilesInstalled();
    // Folders count too, so a stray temporary file or subfolder beside the presets changes the
    // number.
    EXPECT_EQ (presetRoot().getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 15);
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
    EXPECT_FALSE (factoryPresetsUpdateFailed.load());
}

TEST_F (FactoryInstall, ASecondConstructionRewritesNoPresetFile)
{
    makeStore();
    // Contents alone would not show a rewrite with the same bytes. A file replaced by renaming a
    // new one over it gets another inode, so equal inodes show that no such replacement took
    // place.
    std::map<juce::String, ino_t> inodes;
    for (auto* name : shippedFileNames)
        inodes[name] = inodeOf (factoryFile (name));

    embeddedPresetsWrittenThisProcess = false; // both phases run and compare before writing
    makeStore();
    for (auto* name : shippedFileNames)
        EXPECT_EQ (inodeOf (factoryFile (name)), inodes[name]) << name;
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
}

TEST_F (FactoryInstall, RestoresChangedAndDeletedFactoryFiles)
{
    makeStore();
    ASSERT_TRUE (factoryFile ("Drum Bus.qor").replaceWithText ("<KavroParams/>"));
    ASSERT_TRUE (factoryFile ("Warm Hug.qor").deleteFile());

    makeStore();
    expectAllFactoryFilesInstalled();
    EXPECT_FALSE (factoryPresetsUpdateFailed.load());
}

TEST_F (FactoryInstall, DeletesOnlyRetiredFactoryFilesTheManifestNames)
{
    makeStore();
    // Factory/Unlisted.qor is a preset in the right folder that no manifest line names. The others
    // are named below, but none of them is a preset lying directly in Factory.
    const char* const keptFiles[] { "User/Mine.qor", "Notes/a.txt", "Factory/notes.txt", "Factory/Unlisted.qor",
                                    "Factory/sub/x.qor", "Mine.qor" };
    for (auto* path : keptFiles)
        ASSERT_TRUE (presetRoot().getChildFile (path).create()) << path;
    ASSERT_TRUE (factoryFile ("Retired.qor").create());

    // Only the last line may delete anything: its leading slash and backslash normalise to
    // Factory/Retired.qor. The line factory/Default.qor passes as a factory path in spite of its
    // case, but that preset is still shipped and must survive.
    const char* const hostileLines[] { "User/Mine.qor", "user/Mine.qor", "USER/Mine.qor", "./User/Mine.qor",
                                       "Factory/../User/Mine.qor", "C:/x.qor", "Mine.qor", "Notes/a.txt",
                                       "Factory/notes.txt", "Factory/sub/x.qor", "factory/Default.qor",
                                       "Factory/", "/Factory\\Retired.qor" };
    manifest().replaceWithText (juce::StringArray (hostileLines).joinIntoString ("\r\n") + "\r\n");

    makeStore();
    EXPECT_FALSE (factoryFile ("Retired.qor").exists());
    for (auto* path : keptFiles)
        EXPECT_TRUE (presetRoot().getChildFile (path).existsAsFile()) << path;
    expectAllFactoryFilesInstalled();
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
    EXPECT_FALSE (factoryPresetsUpdateFailed.load());
}

TEST_F (FactoryInstall, AFolderInPlaceOfAFactoryFileFailsAndKeepsTheManifest)
{
    makeStore();
    ASSERT_TRUE (factoryFile ("Default.qor").deleteFile());
    // File::create also makes missing parent folders, so Default.qor becomes a folder here. The
    // file in it shows whether an install cleared the folder away.
    ASSERT_TRUE (factoryFile ("Default.qor").getChildFile ("keep.txt").create());
    ASSERT_TRUE (factoryFile ("Retired.qor").create());
    // JUCE writes "\r\n" line ends by default; "\n" is passed so that the text can be compared
    // exactly below.
    manifest().replaceWithText ("Factory/Retired.qor\n", false, false, "\n");

    makeStore();
    EXPECT_TRUE (factoryPresetsUpdateFailed.load());
    EXPECT_TRUE (factoryFile ("Default.qor").getChildFile ("keep.txt").existsAsFile());
    // The retired file and its manifest line must stay together: if the manifest were renewed
    // while the file remained, no later construction would know that it may delete it.
    EXPECT_TRUE (factoryFile ("Retired.qor").existsAsFile());
    EXPECT_EQ (manifest().loadFileAsString(), "Factory/Retired.qor\n");
    EXPECT_TRUE (temporaryFilesIn (factoryFile ({})).isEmpty());

    factoryFile ("Default.qor").deleteRecursively();
    makeStore();
    EXPECT_FALSE (factoryPresetsUpdateFailed.load()) << "the flag holds the latest construction";
}

// The store's own files are never written through a link in their place, by either phase: the link
// is replaced, and the user's file it named stays as it was. A link to a copy of the user's that
// holds the factory bytes is replaced too: the user's later edit of their copy must not change the
// factory preset.
TEST_F (FactoryInstall, LinksInPlaceOfItsOwnFilesAreReplacedAndWhatTheyNameIsLeftAlone)
{
    const auto preset = factoryFile ("Drum Bus.qor");
    const auto mine = home.getChildFile ("mine.qor"), myList = home.getChildFile ("list.txt");
    const juce::MemoryBlock myOwn ("mine", 4);
    for (const bool firstPhase : { true, false })
    {
        for (const auto& myContent : { myOwn, embedded ("Drum Bus.qor") })
        {
            SCOPED_TRACE ((firstPhase ? "both phases, " : "the second phase alone, ")
                          + juce::String (myContent == myOwn ? "the user's own bytes" : "the factory bytes"));
            makeStore();
            ASSERT_TRUE (mine.replaceWithData (myContent.getData(), myContent.getSize()) && myList.replaceWithText ("list"));
            // createSymbolicLink is called on the target and takes the link's place as its
            // argument. With false it does not overwrite, so the real file has to go first.
            ASSERT_TRUE (preset.deleteFile() && mine.createSymbolicLink (preset, false));
            ASSERT_TRUE (manifest().deleteFile() && myList.createSymbolicLink (manifest(), false));

            embeddedPresetsWrittenThisProcess = ! firstPhase;
            makeStore();
            EXPECT_EQ (contentOf (mine), myContent);
            EXPECT_EQ (myList.loadFileAsString(), "list");
            EXPECT_FALSE (preset.isSymbolicLink());
            EXPECT_EQ (contentOf (preset), embedded ("Drum Bus.qor"));
            EXPECT_FALSE (manifest().isSymbolicLink());
            EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
            EXPECT_FALSE (factoryPresetsUpdateFailed.load());

            // When mine holds the factory bytes, comparing contents would succeed through a link
            // as well; only a later edit shows that the two are separate.
            ASSERT_TRUE (mine.replaceWithText ("edited"));
            EXPECT_EQ (contentOf (preset), embedded ("Drum Bus.qor"));
            ASSERT_TRUE (mine.deleteFile());
        }
    }
}

TEST_F (FactoryInstall, AReadOnlyPresetsFolderIsLeftAloneAndReported)
{
    // User is not created here, so the check at the end can tell whether the store tried to add
    // it. Mode 0555 allows listing and entering a folder but not creating anything in it.
    ASSERT_TRUE (presetRoot().getChildFile ("Factory").createDirectory());
    openToEveryone (presetRoot().getChildFile ("Factory"), 0555);
    openToEveryone (presetRoot(), 0555);

    // Given-up privileges cannot be regained, and the parent never sees flags set in the child.
    // The exit code therefore carries the result: 1 for a reported failure, 0 for none, 100 when
    // the setup itself failed, which cannot pass for the expected 1.
    const auto failed = kavro::test::runInChild ([this]
    {
        if (! kavro::test::becomeUnprivileged())
            return 100;
        embeddedPresetsWrittenThisProcess = false;
        makeStore();
        return factoryPresetsUpdateFailed.load() ? 1 : 0;
    });

    EXPECT_EQ (failed, 1);
    EXPECT_EQ (presetRoot().getChildFile ("Factory").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (manifest().exists());
    EXPECT_FALSE (presetRoot().getChildFile ("User").exists());
}

TEST_F (FactoryInstall, AFailedWriteKeepsTheOldFileWhole)
{
    makeStore();
    const auto manifestBefore = manifest().loadFileAsString();
    ASSERT_TRUE (factoryFile ("Drum Bus.qor").replaceWithText ("edited"));

    const auto failed = kavro::test::runInChild ([this]
    {
        // The six bytes of "edited" fit in 16 but a preset does not, so a store writing in place
        // would leave a fragment where the old text was.
        if (! kavro::test::limitFileSize (16))
            return 100;
        embeddedPresetsWrittenThisProcess = false; // both phases try to write
        makeStore();
        return factoryPresetsUpdateFailed.load() ? 1 : 0;
    });

    EXPECT_EQ (failed, 1);
    EXPECT_EQ (factoryFile ("Drum Bus.qor").loadFileAsString(), "edited");
    for (auto* name : shippedFileNames)
    {
        // The other presets already match and need no write, so the limit must not affect them.
        if (juce::String (name) != "Drum Bus.qor")
        {
            EXPECT_EQ (contentOf (factoryFile (name)), embedded (name)) << name;
        }
    }
    EXPECT_EQ (manifest().loadFileAsString(), manifestBefore);
    EXPECT_TRUE (temporaryFilesIn (factoryFile ({})).isEmpty());
}

TEST (PresetPaths, NormalisesRelativePaths)
{
    EXPECT_EQ (normalisePresetRelPath ("  \\Factory//Default.qor "), "Factory/Default.qor");
    EXPECT_EQ (normalisePresetRelPath ("///a////b"), "a/b");
    EXPECT_EQ (normalisePresetRelPath ("   "), "");
}

TEST (PresetPaths, ShippedPathsAreFactoryPresetFilesOnly)
{
    struct Row { const char* path; bool shipped; };
    // The folder's case does not matter, but the file must lie directly in Factory, end in .qor
    // and not begin with a dot. The second row passes because the path is normalised first.
    const Row rows[] {
        { "Factory/Default.qor", true },   { " \\Factory//Default.qor", true }, { "factory/Default.qor", true },
        { "user/x.qor", false },           { "User/x.qor", false },             { "USER/x.qor", false },
        { "Factory/", false },             { "Default.qor", false },            { "Factory/../x.qor", false },
        { "C:/x.qor", false },             { "./User/x.qor", false },           { "Notes/a.txt", false },
        { "Factory/sub/x.qor", false },    { "Factory/notes.txt", false },      { "Factory/.qor", false },
        { "Factory/.hidden.qor", false },
    };
    for (const auto& r : rows)
        EXPECT_EQ (isShippedPresetPath (r.path), r.shipped) << r.path;
}

// Whole path components, byte for byte, for any name: one not in UTF-8 too.
TEST (PresetPaths, InsideAFolderMeansBelowItsWholePath)
{
    struct Row { const char* file; const char* folder; bool inside; };
    // "/ab/c" starts with the characters of "/a" but not with that component, and a folder is not
    // inside itself. A lone \xe9 byte is not valid UTF-8; names that differ from it by a tab or a
    // second such byte must not count as equal.
    const Row rows[] {
        { "/a/b", "/a", true },          { "/a/b/c", "/a", true },        { "/ab/c", "/a", false },
        { "/a", "/a", false },           { "/a", "/a/b", false },         { "/a/b", "/", true },
        { "/a/b", "", false },           { "", "/a", false },
        { "/home/jos\xe9/.config/x.qor", "/home/jos\xe9", true },
        { "/home/jos\t/.config/x.qor", "/home/jos\xe9", false },
        { "/home/jos\xe9\xe9/x.qor", "/home/jos\xe9", false },
    };
    for (const auto& r : rows)
    {
        // Building a juce::String from a plain char pointer expects ASCII, so the bytes go in
        // through CharPointer_UTF8.
        const auto file = *r.file == 0 ? juce::File() : juce::File (juce::CharPointer_UTF8 (r.file));
        const auto folder = *r.folder == 0 ? juce::File() : juce::File (juce::CharPointer_UTF8 (r.folder));
        EXPECT_EQ (isInsideFolder (file, folder), r.inside) << r.file << " in " << r.folder;
    }
}

TEST_F (FactoryInstall, ConcurrentConstructionsLeaveWholeFiles)
{
    makeStore();
    // One changed and one missing preset give all four threads the same files to repair at once.
    ASSERT_TRUE (factoryFile ("Drum Bus.qor").replaceWithText ("edited"));
    ASSERT_TRUE (factoryFile ("Warm Hug.qor").deleteFile());

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back ([this] { makeStore(); });
    // Until every thread has ended, a temporary file could still belong to a write in progress.
    for (auto& t : threads)
        t.join();

    expectAllFactoryFilesInstalled();
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
    EXPECT_TRUE (temporaryFilesIn (factoryFile ({})).isEmpty());
    EXPECT_TRUE (temporaryFilesIn (presetRoot()).isEmpty());
}
