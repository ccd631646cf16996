/*
 * Puts good and broken settings files on disk and checks which kind of fault is found in each,
 * then that a faulty file is moved aside while a good one stays. Each table row holds a closure
 * that makes its file; faultKind then examines it in a child process and hands back a number. The
 * rows share one path, so each closure first clears whatever the row before it left there.
 */
#include "StateTestSupport.h"
#include "presets/ChildProcess.h"
#include "processor/StandaloneSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavro::test;

namespace
{
// Read when used, never at start-up: the test main points HOME at a temporary folder first.
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Kavro.settings");
}

// The state goes into the attribute unescaped, so it must hold no quotes or markup; base64 text
// meets that.
juce::String settingsWithState (const juce::String& filterState)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"10\"/>\n"
           "  <VALUE name=\"filterState\" val=\"" + filterState + "\"/>\n</PROPERTIES>\n";
}

// The fault found for the settings file, in a child process that a hang or a runaway read cannot
// stall: 0 none, 1 not a regular file of bounded size, 2 not a settings document, 3 a damaged state.
int faultKind()
{
    return runInChildWithin (10, []
    {
        const auto fault = StandaloneSettings::findFault (settingsFile());
        // The kind is read from the wording of the fault, tested in this order, and whatever
        // matches neither phrase counts as 3. Rewording a message in findFault can therefore
        // change the number.
        return fault.isEmpty() ? 0 : fault.startsWith ("it is not a regular") ? 1 : fault.contains ("document") ? 2 : 3;
    });
}

struct Row
{
    const char* what;
    std::function<bool()> make;
    int kind;
};

// The content is captured by value because the closure runs later, when the caller's temporary
// string is gone. The null line ending keeps newlines as written.
std::function<bool()> text (const juce::String& content)
{
    return [content] { settingsFile().deleteRecursively(); return settingsFile().replaceWithText (content, false, false, nullptr); };
}
} // namespace

TEST (StandaloneSettings, FindsEveryFileThatJuceCannotReadSafely)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    KavroAudioProcessor p;
    // JUCE's base64 form is the byte count, a dot and then the data. The rows with bad counts
    // alter the part before the dot.
    const auto saved = saveState (p).toBase64Encoding();
    // JUCE reads an attribute with the base64: prefix as binary data with a count of its own, so
    // this bad count sits inside the slot tree, where a check of the outer count alone would not
    // meet it.
    const juce::String hostileSlot = "<KavroParams base64:x=\"-1.\"><PARAM id=\"inGainDb\" value=\"1.0\"/></KavroParams>";
    const juce::String olderSlot = "<KavroParams isStateA=\"1\" presetName=\"x\"><PARAM id=\"inGainDb\" value=\"1.0\"/></KavroParams>";
    // Swaps only slot B's content in a real state: the tree is encoded into STATE_B, then the
    // whole document is encoded again. Each call parses a fresh copy, so rows do not affect one
    // another.
    const auto stateWithSlotB = [&p] (const juce::String& slotTree)
    {
        auto state = xmlOf (saveState (p));
        auto* slotB = state->getChildByName ("STATE_B");
        slotB->deleteAllChildElements();
        slotB->addTextElement (binaryOfText (slotTree).toBase64Encoding());
        return binaryOf (*state).toBase64Encoding();
    };
    // The raw pointer refers to this string's storage, so the string must stay alive while the
    // rows run.
    const auto pathName = settingsFile().getFullPathName();
    const auto* path = pathName.toRawUTF8();

    // 4294967295 is 2^32 - 1, which becomes -1 in a signed 32-bit integer. The 70000 row keeps the
    // real data and the state cut short keeps the real count, so in both the count and the data
    // disagree.
    const Row rows[] {
        { "no file", [] { return settingsFile().deleteRecursively(); }, 0 },
        { "a saved state", text (settingsWithState (saved)), 0 },
        { "an empty state", text (settingsWithState ({})), 0 },
        { "no state at all", text ("<PROPERTIES><VALUE name=\"windowX\" val=\"1\"/></PROPERTIES>"), 0 },
        { "a state whose count allocates without end", text (settingsWithState ("4294967295.AAAA")), 3 },
        { "a negative count", text (settingsWithState ("-1.AAAA")), 3 },
        { "a twenty-digit count", text (settingsWithState ("12345678901234567890.AAAA")), 3 },
        { "a count beyond any state", text (settingsWithState ("70000." + saved.fromFirstOccurrenceOf (".", false, false))), 3 },
        { "a state cut short", text (settingsWithState (saved.dropLastCharacters (10))), 3 },
        { "no count", text (settingsWithState ("AAAA")), 3 },
        { "a slot tree with a binary attribute", text (settingsWithState (binaryOfText (hostileSlot).toBase64Encoding())), 3 },
        { "such a tree in slot B", text (settingsWithState (stateWithSlotB (hostileSlot))), 3 },
        { "a slot tree with properties of older states", text (settingsWithState (stateWithSlotB (olderSlot))), 0 },
        { "a FIFO", [&] { settingsFile().deleteRecursively(); return mkfifo (path, 0666) == 0; }, 1 },
        { "a link to /dev/zero", [&] { settingsFile().deleteRecursively(); return symlink ("/dev/zero", path) == 0; }, 1 },
        { "a folder", [] { settingsFile().deleteRecursively(); return settingsFile().createDirectory().wasOk(); }, 1 },
        { "a sparse gigabyte", [&] { settingsFile().deleteRecursively(); return settingsFile().create() && truncate (path, 1 << 30) == 0; }, 1 },
        { "deep nesting", text ("<PROPERTIES>" + juce::String::repeatedString ("<a>", 100000) + "</PROPERTIES>"), 2 },
        { "a document type", text ("<!DOCTYPE PROPERTIES [<!ENTITY x SYSTEM \"/dev/zero\">]><PROPERTIES/>"), 2 },
        { "a processing instruction before text", text ("<PROPERTIES><?p?>x</PROPERTIES>"), 2 },
        { "another root", text ("<OTHER/>"), 2 },
        { "JUCE's binary form", [] { settingsFile().deleteRecursively(); return settingsFile().replaceWithData ("\x50\x52\x4f\x50\xff\xff\xff\x7f", 8); }, 2 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A file that could not be made ends the test here, as the kind found afterwards would say
        // nothing about the row.
        ASSERT_TRUE (row.make());
        EXPECT_EQ (faultKind(), row.kind);
    }
    settingsFile().deleteRecursively();
}

TEST (StandaloneSettings, AFaultyFileIsKeptAsideAndAGoodOneStays)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    const auto aside = settingsFile().getSiblingFile ("Kavro.settings.damaged");

    ASSERT_TRUE (settingsFile().replaceWithText (settingsWithState ("-1.AAAA"), false, false, nullptr));
    // The result is true both here and for the good file below, so it does not tell whether a file
    // was moved; the checks on the files do.
    EXPECT_TRUE (StandaloneSettings::keepFaultyFileAside (settingsFile()));
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (aside.loadFileAsString(), settingsWithState ("-1.AAAA"));

    ASSERT_TRUE (settingsFile().replaceWithText (settingsWithState ({}), false, false, nullptr));
    EXPECT_TRUE (StandaloneSettings::keepFaultyFileAside (settingsFile()));
    EXPECT_EQ (settingsFile().loadFileAsString(), settingsWithState ({}));
    // The two files are the good settings file and the one set aside earlier; a copy of the good
    // one would make three.
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 2);
    settingsFile().getParentDirectory().deleteRecursively();
}
