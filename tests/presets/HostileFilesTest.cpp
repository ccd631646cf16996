#include "ChildProcess.h"
#include "PresetTestFixture.h"
#include "presets/PresetFile.h"
#include "presets/PresetPaths.h"

#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using kavro::test::currentManifest;
using kavro::test::PresetTest;

// Files that a corrupted disk or a hostile user can leave where the store reads. Each case runs in
// a child process with a time and memory limit, so that a regression fails instead of hanging.
namespace
{
constexpr unsigned int secondsAllowed = 10;

enum class Hostile
{
    fifo,
    linkToDevZero,
    sparseGigabyte,
};

const std::pair<Hostile, const char*> hostileKinds[] {
    { Hostile::fifo, "a FIFO" },
    { Hostile::linkToDevZero, "a link to /dev/zero" },
    { Hostile::sparseGigabyte, "a sparse 1 GB file" },
};

bool makeHostile (const juce::File& f, Hostile kind)
{
    f.deleteRecursively();
    const auto path = f.getFullPathName().toRawUTF8();
    switch (kind)
    {
        case Hostile::fifo:           return mkfifo (path, 0666) == 0;
        case Hostile::linkToDevZero:  return symlink ("/dev/zero", path) == 0;
        case Hostile::sparseGigabyte: return f.create() && truncate (path, juce::int64 (1) << 30) == 0;
    }
    return false;
}

// A regular file itself, not a link: only then may the test read it.
bool isPlainFile (const juce::File& f)
{
    struct stat info {};
    return lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

class HostileFiles : public PresetTest
{
protected:
    // Builds a store in a child process; its exit code is 0 when the store reported success.
    int constructStoreInChild()
    {
        return kavro::test::runInChildWithin (secondsAllowed, [this]
        {
            embeddedPresetsWrittenThisProcess = false;
            makeStore();
            return factoryPresetsUpdateFailed.load() ? 1 : 0;
        });
    }
};

TEST_F (HostileFiles, AManifestThatIsNoRegularFileIsReplacedWithoutBeingRead)
{
    makeStore();
    for (const auto& [kind, what] : hostileKinds)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (makeHostile (manifest(), kind));
        EXPECT_EQ (constructStoreInChild(), 0);
        ASSERT_TRUE (isPlainFile (manifest()));
        EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
    }
}

TEST_F (HostileFiles, AManifestOfAMillionLinesIsNotRead)
{
    makeStore();
    ASSERT_TRUE (factoryFile ("Retired.qor").create());
    juce::MemoryOutputStream text;
    text << "Factory/Retired.qor\n";
    for (int i = 0; i < 1000000; ++i)
        text << "x\n";
    ASSERT_TRUE (manifest().replaceWithData (text.getData(), text.getDataSize()));

    EXPECT_EQ (constructStoreInChild(), 0);
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
    EXPECT_TRUE (factoryFile ("Retired.qor").existsAsFile()) << "a manifest this large was not written here";
}

TEST_F (HostileFiles, AStaleEntryAfterALongSlashLineIsStillDeleted)
{
    makeStore();
    ASSERT_TRUE (factoryFile ("Retired.qor").create());
    const auto slashes = juce::String::repeatedString ("/", 30000);
    ASSERT_TRUE (manifest().replaceWithText (slashes + "\n" + slashes + "Factory/Retired.qor\n", false, false, "\n"));

    EXPECT_EQ (constructStoreInChild(), 0);
    EXPECT_FALSE (factoryFile ("Retired.qor").exists());
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
}

TEST_F (HostileFiles, ManifestLinesAfterANulByteOrBrokenUtf8StillCount)
{
    makeStore();
    for (auto* name : { "Retired.qor", "Older.qor", "Oldest.qor" })
        ASSERT_TRUE (factoryFile (name).create());
    const char bytes[] = "Factory/Retired.qor\nFactory/\0Nul.qor\r\nFactory/Older.qor\n\xff\xfe\rFactory/Oldest.qor";
    ASSERT_TRUE (manifest().replaceWithData (bytes, sizeof (bytes) - 1));

    EXPECT_EQ (constructStoreInChild(), 0);
    for (auto* name : { "Retired.qor", "Older.qor", "Oldest.qor" })
        EXPECT_FALSE (factoryFile (name).exists()) << name;
    EXPECT_EQ (manifest().loadFileAsString(), currentManifest());
}

TEST_F (HostileFiles, ThePresetReaderReadsOnlyRegularFilesOfBoundedSize)
{
    auto store = makeStore();
    const auto file = presetRoot().getChildFile ("User/Hostile.qor");
    for (const auto& [kind, what] : hostileKinds)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (makeHostile (file, kind));
        const auto loaded = kavro::test::runInChildWithin (secondsAllowed, [&]
        {
            return (store->loadPresetFile (file) ? 1 : 0) + (readPresetXml (file) != nullptr ? 2 : 0);
        });
        EXPECT_EQ (loaded, 0);
    }

    // A link to a real preset file is read like the file itself.
    ASSERT_TRUE (file.deleteFile() && factoryFile ("Drum Bus.qor").createSymbolicLink (file, false));
    EXPECT_TRUE (store->loadPresetFile (file));
}

TEST_F (HostileFiles, ADefaultPresetThatCannotBeReplacedDoesNotStopStartUp)
{
    const auto factory = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("Qorvane/Kavro/Presets/Factory");
    for (const auto& [kind, what] : hostileKinds)
    {
        SCOPED_TRACE (what);
        makeWritable (factory);
        ASSERT_TRUE (makeHostile (factory.getChildFile ("Default.qor"), kind));
        openToEveryone (factory, 0555);

        const auto result = kavro::test::runInChildWithin (secondsAllowed, []
        {
            if (! kavro::test::becomeUnprivileged())
                return 100;
            KavroAudioProcessor p;
            auto* release = p.apvts.getParameter ("releaseMs");
            const auto atDefaults = release->getValue() == release->getDefaultValue();
            return factoryPresetsUpdateFailed.load() && atDefaults && p.getStateSlots().getDirtyMask (0) == 0u ? 0 : 1;
        });
        EXPECT_EQ (result, 0);
    }
    makeWritable (factory);
}

// Paths of many slashes, as a hostile manifest or host state may hold, cost time in proportion to
// their length: eight times the slashes take about eight times as long where the path is cleaned
// in one pass, about 64 times as long where it is cleaned a slash at a time. Each length is timed
// at its best of several runs, so that a busy machine does not decide.
class PresetPathsTime : public PresetTest
{
protected:
    struct Path
    {
        const char* what;
        std::function<juce::String (const juce::String& slashes)> text;
        std::function<bool (const juce::String& text)> takesRight;
    };

    // How many times longer the path's text takes on eight times the slashes. The runs of one
    // length stop after a second, which only a path cleaned a slash at a time takes.
    static double growth (const Path& path)
    {
        const auto fastest = [&path] (int slashes)
        {
            const auto text = path.text (juce::String::repeatedString ("/", slashes));
            auto best = std::numeric_limits<double>::max(), spent = 0.0;
            for (int run = 0; run < 7 && spent < 1.0; ++run)
            {
                const auto start = juce::Time::getHighResolutionTicks();
                EXPECT_TRUE (path.takesRight (text)) << path.what << " with " << slashes << " slashes";
                const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
                best = std::min (best, seconds);
                spent += seconds;
            }
            return best;
        };
        return fastest (8 * 4000) / fastest (4000);
    }
};

TEST_F (PresetPathsTime, NormalisingIsLinearInTheLength)
{
    auto store = makeStore();
    const Path paths[] {
        { "the normaliser", [] (const juce::String& s) { return s + "Factory" + s.replaceCharacter ('/', '\\') + "Default.qor"; },
          [] (const juce::String& text) { return normalisePresetRelPath (text) == "Factory/Default.qor"; } },
        { "slashes alone", [] (const juce::String& s) { return s; },
          [] (const juce::String& text) { return normalisePresetRelPath (text).isEmpty(); } },
        { "a manifest line", [] (const juce::String& s) { return s + "Factory/Retired.qor"; },
          [] (const juce::String& text) { return isShippedPresetPath (text); } },
        { "a preset key", [] (const juce::String& s) { return s + "Factory" + s + "Default"; },
          [&] (const juce::String& text) { return store->resolvePresetFile (text) == factoryFile ("Default.qor"); } },
    };

    for (const auto& path : paths)
        EXPECT_LT (growth (path), 24.0) << path.what << ": about 8 in one pass, 64 a slash at a time";
}
