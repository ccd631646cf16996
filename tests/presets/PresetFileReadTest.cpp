/*
 * Exercises the loading of .qor preset files through PresetManager::loadPresetFile against a live
 * processor. Small text builders assemble preset XML, a test writes it to one file in the User
 * folder, loads it through store and reads the result back from processor.apvts. Refusals are
 * judged by comparing the whole parameter tree as XML before and after, so a half-applied preset
 * counts as a failure. The last tests use real files: the factory presets, and a preset that is
 * saved and then loaded again.
 */
#include "PresetTestFixture.h"
#include "presets/PresetFile.h"

using kavro::test::PresetTest;

namespace
{
// A preset file's text: the declaration, then the given PARAM lines inside the root.
juce::String presetText (const juce::String& params, const juce::String& root = "KavroParams")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<" + root + ">\n" + params + "</" + root + ">\n";
}

// Both arguments go in unescaped, so a row can pass "abc", "inf" or nothing as a value. A quote or
// ampersand in either would change the XML itself.
juce::String param (const juce::String& id, const juce::String& value)
{
    return "  <PARAM id=\"" + id + "\" value=\"" + value + "\"/>\n";
}

// The tags balance, so nested (2) gives <a><a></a></a>: the text is deep but still well formed.
juce::String nested (int depth)
{
    juce::String text;
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    return text;
}
} // namespace

class PresetReading : public PresetTest
{
protected:
    std::unique_ptr<PresetManager> store = makeStore();
    // Only a path: nothing is on disk here until a test writes it.
    juce::File file = presetRoot().getChildFile ("User/Test.qor");

    // Parameters hold a normalised 0 to 1 value; this converts it back to the parameter's own
    // range. The id must name an existing parameter, since getParameter returns nullptr otherwise.
    float real (const char* id)
    {
        auto* parameter = processor.apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    void setReal (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // copyState flushes current parameter values into the tree before copying it, so a change made
    // through setReal is already in the text.
    juce::String parameterState() { return processor.apvts.copyState().toXmlString(); }
};

TEST_F (PresetReading, AcceptsWellFormedPresetsAndRefusesEverythingElse)
{
    // The content is a number on purpose: if the entity were expanded, the value would parse, so
    // the row can't be refused merely for being non-numeric.
    const auto secret = home.getChildFile ("secret.txt");
    secret.replaceWithText ("12");

    struct Row { const char* what; juce::String text; bool accepted; };
    // Repeated ids are compared as numbers, so "1" and "1.0" agree while "0" and "1" conflict. The
    // huge file holds maxPresetFileBytes spaces, and the markup around them takes it past that
    // size.
    const Row rows[] {
        { "a factory file with CRLF line ends", juce::String::fromUTF8 (embedded ("Drum Bus.qor").begin(), (int) embedded ("Drum Bus.qor").getSize()), true },
        { "LF line ends, attributes in any order", presetText ("  <PARAM value=\"1\" id=\"warm\"/>\n" + param ("grit", "1")), true },
        { "the legacy Oversampling id", presetText (param ("Oversampling", "2") + param ("warm", "1")), true },
        { "an id twice with the same value", presetText (param ("mode", "1") + param ("mode", "1.0")), true },
        { "a comment", presetText ("  <!-- made by hand -->\n" + param ("warm", "1")), true },
        { "an unknown id", presetText (param ("foo", "1")), false },
        { "an empty id", presetText (param ("", "1")), false },
        { "a value that is not a number", presetText (param ("warm", "abc")), false },
        { "inf", presetText (param ("inGainDb", "inf")), false },
        { "1e999", presetText (param ("inGainDb", "1e999")), false },
        { "an empty value", presetText (param ("inGainDb", "")), false },
        { "an id twice with different values", presetText (param ("mode", "0") + param ("mode", "1")), false },
        { "another root", presetText (param ("warm", "1"), "KavroState"), false },
        { "a nested PARAM", presetText ("  <PARAM id=\"warm\" value=\"1\">" + param ("grit", "1") + "</PARAM>\n"), false },
        { "a foreign element", presetText ("  <OTHER/>\n"), false },
        { "an extra attribute", presetText ("  <PARAM id=\"warm\" value=\"1\" x=\"2\"/>\n"), false },
        { "a DOCTYPE reading another file",
          "<?xml version=\"1.0\"?>\n<!DOCTYPE KavroParams [<!ENTITY x SYSTEM \"" + secret.getFullPathName() + "\">]>\n"
          "<KavroParams><PARAM id=\"inGainDb\" value=\"&x;\"/></KavroParams>\n", false },
        { "an entity declaration", "<!DOCTYPE KavroParams [<!ENTITY x \"1\">]><KavroParams><PARAM id=\"warm\" value=\"&x;\"/></KavroParams>", false },
        { "a processing instruction before text, which hangs JUCE's parser",
          presetText ("  <?kavro x?>text\n" + param ("warm", "1")), false },
        { "a huge file", presetText (param ("warm", "1") + juce::String::repeatedString (" ", (int) maxPresetFileBytes)), false },
        { "deep nesting", presetText (nested (5000)), false },
        { "an empty file", {}, false },
        { "no XML", "warm=1", false },
        { "an unclosed root", "<KavroParams>" + param ("warm", "1"), false },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        // Each row gets the same starting state, so an accepted row can't influence the next one.
        // The hand-set gain makes an edit made after the load part of what a refusal has to
        // preserve.
        ASSERT_TRUE (store->loadPresetFile (factoryFile ("Smash N Grab.qor")));
        setReal ("inGainDb", -7.0f);
        const auto before = parameterState();

        // A nullptr line ending writes the text as it stands. The default would turn LF into CRLF,
        // and the LF row would no longer test LF.
        ASSERT_TRUE (file.replaceWithText (r.text, false, false, nullptr));
        EXPECT_EQ (store->loadPresetFile (file), r.accepted);
        if (! r.accepted)
        {
            EXPECT_EQ (parameterState(), before);
        }
    }
}

TEST_F (PresetReading, RefusesMissingFilesAndFolders)
{
    const auto before = parameterState();
    EXPECT_FALSE (store->loadPresetFile ({}));
    EXPECT_FALSE (store->loadPresetFile (presetRoot().getChildFile ("User/Missing.qor")));
    EXPECT_FALSE (store->loadPresetFile (presetRoot().getChildFile ("User")));
    EXPECT_EQ (parameterState(), before);
}

TEST_F (PresetReading, MissingParametersTakeTheirDefaults)
{
    // Moves three parameters off their defaults first, so that a load which left absent ids alone
    // would fail below.
    setReal ("inputHpf", 500.0f);
    setReal ("inputLpf", 1000.0f);
    setReal ("releaseMs", 900.0f);
    ASSERT_TRUE (file.replaceWithText (presetText (param ("warm", "1") + param ("Oversampling", "2"))));

    ASSERT_TRUE (store->loadPresetFile (file));
    EXPECT_EQ (real ("warm"), 1.0f);
    EXPECT_EQ (real ("inputHpf"), 0.0f);
    EXPECT_EQ (real ("inputLpf"), 20001.0f);
    EXPECT_FLOAT_EQ (real ("releaseMs"), 150.0f);
    // The legacy id is tolerated in the file but must not become a child of the state.
    EXPECT_FALSE (processor.apvts.copyState().getChildWithProperty ("id", "Oversampling").isValid());
}

TEST_F (PresetReading, NeverChangesBypass)
{
    ASSERT_TRUE (file.replaceWithText (presetText (param ("bypassOn", "1") + param ("warm", "1"))));
    ASSERT_TRUE (store->loadPresetFile (file));
    EXPECT_EQ (real ("bypassOn"), 0.0f);

    // The reverse direction: bypass is now on and the file says off, so a load that merely forced
    // bypass to 0 would fail here.
    setReal ("bypassOn", 1.0f);
    ASSERT_TRUE (file.replaceWithText (presetText (param ("bypassOn", "0"))));
    ASSERT_TRUE (store->loadPresetFile (file));
    EXPECT_EQ (real ("bypassOn"), 1.0f);
}

TEST_F (PresetReading, EveryFactoryPresetLoadsWithItsStoredValues)
{
    for (const auto& preset : presetRoot().getChildFile ("Factory").findChildFiles (juce::File::findFiles, false, "*.qor"))
    {
        SCOPED_TRACE (preset.getFileName());
        ASSERT_TRUE (store->loadPresetFile (preset));
        const auto xml = juce::XmlDocument::parse (preset);
        for (const auto* child : xml->getChildIterator())
        {
            const auto id = child->getStringAttribute ("id");
            // A load leaves bypass alone, so its stored value need not match the live one.
            if (id != "bypassOn")
            {
                EXPECT_NEAR (real (id.toRawUTF8()), child->getDoubleAttribute ("value"), 1.0e-4) << id;
            }
        }
    }
}

TEST_F (PresetReading, ASavedPresetLoadsBackToTheSameState)
{
    ASSERT_TRUE (store->loadPresetFile (factoryFile ("Kick Drum Helper.qor")));
    const auto loaded = parameterState();
    juce::String key;
    ASSERT_EQ (writeUserPresetFile (*store, "Copy", key), PresetSaveError::saved);

    // Loading another preset in between means the final match has to come from the saved file and
    // not from state left over.
    ASSERT_TRUE (store->loadPresetFile (factoryFile ("Default.qor")));
    ASSERT_TRUE (store->loadPresetFile (store->resolvePresetFile (key)));
    EXPECT_EQ (parameterState(), loaded);
}
