#include "FakeHost.h"
#include "common/TempHome.h"
#include "presets/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Scale settings files that a crash, a full disk or a hostile user can leave behind. The editor
// opens as if there were none, and the next scale choice writes a sound file in its place. Each
// case runs in a child process with a time and memory limit, so that a regression fails instead
// of hanging or crashing the test run.
namespace
{
using namespace kavro::test::rescale;

constexpr unsigned int secondsAllowed = 10;

// A settings document holding "percent" = 150: read, it would open the editor at 150 %.
const juce::String savedAt150 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                "  <VALUE name=\"percent\" val=\"150\"/>\n</PROPERTIES>\n";

struct Damage
{
    const char* name; // the test's name
    std::function<bool (const juce::File&)> make;
};

void PrintTo (const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

bool writeText (const juce::File& file, const juce::String& text)
{
    return file.replaceWithText (text, false, false, nullptr);
}

const Damage damages[] {
    { "TwoHundredThousandNestedElements", [] (const juce::File& f)
      { return writeText (f, "<PROPERTIES>" + juce::String::repeatedString ("<a>", 200000) + "</PROPERTIES>"); } },
    { "Sparse100MegabytesThatBeginWithASetting", [] (const juce::File& f)
      { return writeText (f, savedAt150) && truncate (f.getFullPathName().toRawUTF8(), 100 << 20) == 0; } },
    { "ProcessingInstructionBeforeText", [] (const juce::File& f) { return writeText (f, "<PROPERTIES><?p?>x</PROPERTIES>"); } },
    { "Fifo", [] (const juce::File& f) { return mkfifo (f.getFullPathName().toRawUTF8(), 0666) == 0; } },
    { "EmptyFolder", [] (const juce::File& f) { return f.createDirectory().wasOk(); } },
    { "LinkToDevZero", [] (const juce::File& f) { return symlink ("/dev/zero", f.getFullPathName().toRawUTF8()) == 0; } },
    { "JuceBinaryFormWithASettingThenJunk", [] (const juce::File& f)
      {
          juce::MemoryOutputStream bytes;
          bytes.write ("PROP\x01\x00\x00\x00percent\x00" "150\x00", 20);
          for (int i = 0; i < 4096; ++i)
              bytes.writeByte ((char) (i * 151 + 7));
          return f.replaceWithData (bytes.getData(), bytes.getDataSize());
      } },
};

// A regular file itself, not a link or anything else.
bool isPlainFile (const juce::File& f)
{
    struct stat info {};
    return lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

// Opens an editor on the damaged file, chooses 150 % and opens a second editor. 0 when the first
// editor opened at 100 % (800 x 480) and the choice was written as a regular file that the second
// editor opened at; otherwise the bits of what went wrong.
int openChooseAndReopen()
{
    int faults = 0;
    {
        FakeHost host;
        const auto& editor = host.open();
        if (host.surface().getCommittedPercent() != 100 || editor.getWidth() != 800 || editor.getHeight() != 480)
            faults |= 1;

        host.ticks (2);
        host.surface().setScalePercent (150, true);
        host.ticks (2);
    }
    if (! isPlainFile (scaleSettingsFile()) || savedScalePercent() != "150")
        faults |= 2;

    FakeHost host;
    if (host.open().getWidth() != 1200)
        faults |= 4;
    return faults;
}

class DamagedSettingsTest : public ::testing::TestWithParam<Damage>
{
protected:
    kavro::test::TempHome home;
};

TEST_P (DamagedSettingsTest, OpensAtHundredAndTheNextChoiceReplacesTheFile)
{
    const auto file = scaleSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (GetParam().make (file));

    EXPECT_EQ (kavro::test::runInChildWithin (secondsAllowed, openChooseAndReopen), 0);
}

INSTANTIATE_TEST_SUITE_P (Files, DamagedSettingsTest, ::testing::ValuesIn (damages),
                          [] (const auto& info) { return std::string (info.param.name); });

// A folder that holds files is the user's: it stays, and the choice is not saved.
TEST (DamagedSettings, AFolderThatHoldsFilesIsKept)
{
    kavro::test::TempHome home;
    const auto folder = scaleSettingsFile();
    ASSERT_TRUE (folder.getChildFile ("kept").create());

    FakeHost host;
    EXPECT_EQ (host.open().getWidth(), 800);
    host.ticks (2);
    host.surface().setScalePercent (150, true);
    host.ticks (2);

    EXPECT_TRUE (folder.isDirectory() && folder.getChildFile ("kept").existsAsFile());
    EXPECT_EQ (host.surface().getCommittedPercent(), 150) << "the choice holds for this editor";
}
} // namespace
