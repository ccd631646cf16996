// Cleaning the name a user types for a preset.
#include "presets/PresetNames.h"

#include <gtest/gtest.h>

namespace
{
const juce::String unusable ("This preset name can't be used. Please choose another name.");

struct NameCase
{
    const char* input;
    const char* clean; // nullptr: refused with the message below
    // Left out for accepted names, for which an empty message is expected.
    const char* error = "";
};

// juce::String's plain char constructor expects ASCII, so text with multi-byte characters has to
// come in through fromUTF8.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

TEST (PresetNames, CleaningTable)
{
    // The end is tidied after the cut as well as before it: "Thirty-three characters then dots. ..
    // end" cut at 36 ends in ". .", and dropping those dots and spaces leaves 33 characters.
    // Endings are stripped repeatedly, so "x.qor.qor" gives "x". A blank input and one with
    // nothing usable in it get different messages. For device names the part before the dot
    // decides, so "Con.txt" is refused.
    const NameCase cases[] {
        { "  My Bass .QOR  ", "My Bass" },
        { "\"*/:<>?\\|", nullptr, unusable.toRawUTF8() },
        { "a/b:c?d", "a b c d" },
        { "Crunch... ", "Crunch" },
        { "...", nullptr, unusable.toRawUTF8() },
        { "", nullptr, "Preset name cannot be empty." },
        { " \t ", nullptr, "Preset name cannot be empty." },
        { "con", nullptr, unusable.toRawUTF8() },
        { "Con.txt", nullptr, unusable.toRawUTF8() },
        { "lpt9", nullptr, unusable.toRawUTF8() },
        { "COM1", nullptr, unusable.toRawUTF8() },
        { "COM0", "COM0" },
        { "COM10", "COM10" },
        { "CONSOLE", "CONSOLE" },
        { "A name of forty characters cut at 36 xyz", "A name of forty characters cut at 36" },
        { "Thirty-three characters then dots. .. end", "Thirty-three characters then dots" },
        { "x.qor.qor", "x" },
        { "x.qor.", "x" },
        { "x.QOR .qor", "x" },
        { ".qor", nullptr, unusable.toRawUTF8() },
        { "~x", "~x" },
        { "Tab\tand\nline", "Tab and line" },
        { "a\x7f" "b", "a b" },
        // 36 characters end in ".qor": the cut must not leave that ending behind.
        { "Thirty-two characters before it!.qor and more", "Thirty-two characters before it!" },
        { "a..b", "a..b" },
        { "  lots   of    spaces  ", "lots of spaces" },
    };

    for (const auto& c : cases)
    {
        // Both outputs start with stale text, so a path that forgets to set one of them shows up:
        // success must clear the error, and refusal must clear the name.
        juce::String clean = "old", error = "old";
        const auto ok = sanitisePresetName (utf8 (c.input), clean, error);
        if (c.clean != nullptr)
        {
            EXPECT_TRUE (ok) << c.input;
            EXPECT_EQ (clean, utf8 (c.clean)) << c.input;
            EXPECT_EQ (error, "") << c.input;
        }
        else
        {
            EXPECT_FALSE (ok) << c.input;
            EXPECT_EQ (clean, "") << c.input;
            EXPECT_EQ (error, utf8 (c.error)) << c.input;
        }
    }
}

TEST (PresetNames, NonAsciiCharactersAreKeptAndCountAsOneEach)
{
    const auto name = utf8 ("Caf\xc3\xa9 \xe2\x9c\x93 B\xc3\xb6se \xf0\x9f\x8e\xb8");
    juce::String clean, error;
    ASSERT_TRUE (sanitisePresetName (name, clean, error));
    EXPECT_EQ (clean, name);

    // 40 code points of two, three and four bytes each: cut at the 36th code point, not byte.
    juce::String long40;
    // Each pass adds four characters in 2 + 3 + 4 + 1 = 10 bytes, making 40 characters in 100
    // bytes. The first 36 characters are nine whole passes, or 90 bytes.
    for (int i = 0; i < 10; ++i)
        long40 << utf8 ("\xc3\xa9\xe2\x9c\x93\xf0\x9f\x8e\xb8z");
    ASSERT_EQ (long40.length(), 40);
    ASSERT_TRUE (sanitisePresetName (long40, clean, error));
    EXPECT_EQ (clean, long40.substring (0, 36));
}

TEST (PresetNames, ACleanNameCleansToItself)
{
    // Cleaning must be stable: if a second pass could still change a name, the result would depend
    // on how often it had been cleaned.
    for (auto* input : { "  My Bass .QOR  ", "a/b:c?d", "x.qor.qor", "Thirty-two characters before it!.qor and more",
                         "A name of forty characters cut at 36 xyz", "~x", "COM0" })
    {
        juce::String clean, again, error;
        ASSERT_TRUE (sanitisePresetName (input, clean, error)) << input;
        ASSERT_TRUE (sanitisePresetName (clean, again, error)) << input;
        EXPECT_EQ (again, clean) << input;
        EXPECT_LE (clean.length(), maxPresetNameLength) << input;
        EXPECT_FALSE (clean.endsWithIgnoreCase (".qor")) << input;
    }
}

TEST (PresetNames, ReservedDeviceNames)
{
    for (auto* name : { "CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9" })
        EXPECT_TRUE (isReservedDeviceName (name)) << name;
    // The check expects upper case: "con" is false here although cleaning refuses it, so a caller
    // must fold the case first. Only the digits 1 to 9 make a COM or LPT name reserved.
    for (auto* name : { "COM", "COM0", "COM10", "LPT0", "LPTX", "CONSOLE", "con", "", "NULL" })
        EXPECT_FALSE (isReservedDeviceName (name)) << name;
}
