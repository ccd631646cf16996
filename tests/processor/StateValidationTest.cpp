/*
 * Pins down the rules for state text: which strings count as numbers, which XML passes as a
 * parameter tree, which attributes may be converted into a ValueTree, and how a tree is clamped,
 * stripped and completed. The broad cases are table rows run through one call and reported by
 * their name or text, so a new case is a new row. Tests that need parameter ranges and ids share a
 * fixture with a real processor; the others call the functions directly.
 */
#include "StateTestSupport.h"
#include "stateformat/StateValidation.h"

#include <gtest/gtest.h>

using namespace kavro::test;

// Spaces around a number are allowed, spaces inside it are not. Exponents are judged by their
// result: "1e400" is too large for a double and is refused, while "1e-99999999999" shrinks to 0
// and "0e99999999999" stays 0, so both are accepted.
TEST (ParseStrictDouble, AcceptsOnlyPlainDecimalNumbers)
{
    // The value of a refused row is filler and is not compared.
    struct Row { const char* text; bool accepted; double value; };
    const Row rows[] {
        { "5.", true, 5.0 },          { ".5", true, 0.5 },        { "-1e3", true, -1000.0 },
        { " 42 ", true, 42.0 },       { "+1.5E+2", true, 150.0 }, { "-0.25e-2", true, -0.0025 },
        { "0", true, 0.0 },           { "", false, 0 },           { ".", false, 0 },
        { "1e", false, 0 },           { "1e+", false, 0 },        { "1,5", false, 0 },
        { "0x10", false, 0 },         { "inf", false, 0 },        { "nan", false, 0 },
        { "1e400", false, 0 },        { "1.2.3", false, 0 },      { "--1", false, 0 },
        { "1 2", false, 0 },          { "e5", false, 0 },         { "+", false, 0 },
        { "-.", false, 0 },           { "3dB", false, 0 },        { "1e0005", true, 1e5 },
        { "1e99999999999", false, 0 }, { "1e-99999999999", true, 0.0 }, { "0e99999999999", true, 0.0 },
    };
    for (const auto& row : rows)
    {
        // A marker that no row expects: a parser that writes its output before refusing the text
        // would overwrite it and fail the row.
        double value = -123.0;
        EXPECT_EQ (parseStrictDouble (row.text, value), row.accepted) << "'" << row.text << "'";
        if (row.accepted)
            EXPECT_DOUBLE_EQ (value, row.value) << row.text;
        else
            EXPECT_EQ (value, -123.0) << row.text;
    }
}

// GoogleTest builds a new fixture for each test, so parameter changes in one cannot leak into
// another.
class StateValidation : public ::testing::Test
{
protected:
    // Must stay declared before apvts, which is a reference into it: members are initialised in
    // this order.
    KavroAudioProcessor processor;
    const juce::AudioProcessorValueTreeState& apvts = processor.apvts;

    // The text must be well-formed XML, because parseXML returns null otherwise and the result is
    // dereferenced unchecked. This is JUCE's plain conversion, so it also lets through trees that
    // validation would refuse.
    juce::ValueTree treeOf (const juce::String& xmlText) { return juce::ValueTree::fromXml (*juce::parseXML (xmlText)); }
};

// Case is ignored for the root tag and the child tag, but not for attribute names. A repeated id
// passes only if its values agree as numbers: "1" and "1.0" do, "0" and "1" do not.
TEST_F (StateValidation, ValidatesTagsAttributesIdsAndValues)
{
    struct Row { const char* name; juce::String xml; bool valid; };
    const Row rows[] {
        { "plain tree", paramsXml ({ { "inGainDb", "1.5" }, { "mode", "1" } }), true },
        { "tag in another case", paramsXml ({ { "mode", "1" } }, "kavroPARAMS"), true },
        { "foreign tag", paramsXml ({ { "mode", "1" } }, "Other"), false },
        { "child tag in lower case", paramsXml ({ { "mode", "1" } }, "KavroParams", "param"), true },
        { "foreign child", paramsXml ({ { "mode", "1" } }, "KavroParams", "Foo"), false },
        { "legacy Oversampling", paramsXml ({ { "Oversampling", "2" } }), true },
        { "unknown id", paramsXml ({ { "foo", "1" } }), false },
        { "empty id", paramsXml ({ { "", "1" } }), false },
        { "value not a number", paramsXml ({ { "mode", "abc" } }), false },
        { "repeated id, other value", paramsXml ({ { "mode", "0" }, { "mode", "1" } }), false },
        { "repeated id, same value", paramsXml ({ { "mode", "1" }, { "mode", "1.0" } }), true },
        { "empty tree", "<KavroParams/>", true },
        { "param with a child", "<KavroParams><PARAM id=\"mode\" value=\"1\"><X/></PARAM></KavroParams>", false },
        { "param with text", "<KavroParams><PARAM id=\"mode\" value=\"1\">x</PARAM></KavroParams>", false },
        { "extra attribute", "<KavroParams><PARAM id=\"mode\" value=\"1\" x=\"2\"/></KavroParams>", false },
        { "attribute in another case", "<KavroParams><PARAM ID=\"mode\" value=\"1\"/></KavroParams>", false },
        { "missing value", "<KavroParams><PARAM id=\"mode\"/></KavroParams>", false },
        { "text in the tree", "<KavroParams>hello<PARAM id=\"mode\" value=\"1\"/></KavroParams>", false },
        { "root properties of older states", "<KavroParams isStateA=\"1\" presetName=\"x\"><PARAM id=\"mode\" value=\"1\"/></KavroParams>", true },
        { "foreign root attribute", "<KavroParams note=\"x\"><PARAM id=\"mode\" value=\"1\"/></KavroParams>", false },
        { "binary root attribute", "<KavroParams base64:x=\"-1.\"><PARAM id=\"mode\" value=\"1\"/></KavroParams>", false },
        { "root property in another case", "<KavroParams ISSTATEA=\"1\"/>", false },
    };
    // Each row needs well-formed XML even when it expects a refusal, since a null parse result
    // would be dereferenced here.
    for (const auto& row : rows)
        EXPECT_EQ (validateStateXml (*juce::parseXML (row.xml), apvts), row.valid) << row.name;
}

// JUCE's fromXml would decode a "base64:" attribute into a block of whatever size its text claims.
TEST (TreeFromOutsideXml, ConvertsOnlyTheAttributesATreeHolds)
{
    struct Row { const char* name; const char* xml; bool converted; };
    const Row rows[] {
        { "parameters", "<KavroParams><PARAM id=\"mode\" value=\"1\"/></KavroParams>", true },
        { "root properties of older states", "<KavroParams isStateA=\"0\" presetName=\"n\"/>", true },
        { "binary root attribute", "<KavroParams base64:x=\"-1.\"/>", false },
        { "binary child attribute", "<KavroParams><PARAM id=\"mode\" base64:value=\"4294967295.\"/></KavroParams>", false },
        { "binary attribute deeper down", "<KavroParams><G><PARAM base64:id=\"-1.\"/></G></KavroParams>", false },
        { "foreign child attribute", "<KavroParams><PARAM id=\"mode\" value=\"1\" x=\"2\"/></KavroParams>", false },
        { "parameter attribute on the root", "<KavroParams value=\"1\"/>", false },
    };
    for (const auto& row : rows)
    {
        // A refusal shows as an invalid tree, not as a tree with the offending attribute left out.
        const auto tree = treeFromOutsideXml (*juce::parseXML (row.xml));
        EXPECT_EQ (tree.isValid(), row.converted) << row.name;
        if (row.converted)
        {
            // An accepted conversion must match JUCE's own. The comparison stays inside this
            // branch so that fromXml never decodes the binary attributes of the refused rows.
            EXPECT_TRUE (tree.isEquivalentTo (juce::ValueTree::fromXml (row.xml))) << row.name;
        }
    }
}

// Values outside the range go to its nearer end, so 45 becomes 30; values between steps go to a
// step, so an inGainDb of 1.234 becomes 1.23. releaseMs keeps 150.004, which shows that it is not
// rounded to such a step. The low ends differ too: inputHpf turns 5 into 0, inputLpf turns 3 into
// 10.
TEST_F (StateValidation, SanitiseClampsAndSnapsToLegalValues)
{
    struct Row { const char* id; const char* stored; float expected; };
    const Row rows[] {
        { "inGainDb", "45", 30.0f },        { "inGainDb", "1.234", 1.23f },   { "clampCeilDb", "3", 0.0f },
        { "releaseMs", "0.2", 1.0f },       { "releaseMs", "150.004", 150.004f },
        { "inputHpf", "5", 0.0f },          { "inputHpf", "99.6", 100.0f },   { "inputLpf", "25000", 20001.0f },
        { "inputLpf", "3", 10.0f },         { "mode", "0.7", 1.0f },          { "safeLimiterMode", "7", 2.0f },
        { "warm", "-1", 0.0f },
    };
    for (const auto& row : rows)
    {
        // The tree starts with this one parameter, and sanitising adds the missing ones, so the
        // result is looked up by id and not by position.
        auto tree = treeOf (paramsXml ({ { row.id, row.stored } }));
        ASSERT_TRUE (sanitiseParamTree (tree, apvts, {})) << row.id << " " << row.stored;
        EXPECT_FLOAT_EQ ((float) tree.getChildWithProperty ("id", row.id)["value"], row.expected)
            << row.id << " " << row.stored;
    }
}

// Of the seven children only the first "mode" and "inGainDb" survive. The second "mode", the
// lower-case "param", the unknown "foo", the excluded "bypassOn" and the legacy "Oversampling" go,
// and 13 defaults are appended to make 15.
TEST_F (StateValidation, SanitiseKeepsExactlyOneParamPerKnownParameter)
{
    auto tree = treeOf ("<kavroparams presetName=\"x\">"
                        "<PARAM id=\"mode\" value=\"1\"/><PARAM id=\"mode\" value=\"1\"/>"
                        "<param id=\"warm\" value=\"1\"/><PARAM id=\"foo\" value=\"3\"/>"
                        "<PARAM id=\"bypassOn\" value=\"1\"/><PARAM id=\"Oversampling\" value=\"2\"/>"
                        "<PARAM id=\"inGainDb\" value=\"-6\"/></kavroparams>");
    // The last argument lists ids to leave out: bypassOn is a known parameter with a legal value
    // here, yet it must be missing from the result.
    ASSERT_TRUE (sanitiseParamTree (tree, apvts, { "bypassOn" }));

    // The input root is spelt "kavroparams", and hasType compares case, so this proves that the
    // root was given its proper spelling.
    EXPECT_TRUE (tree.hasType ("KavroParams"));
    EXPECT_EQ (tree.getNumProperties(), 0) << "root properties would be carried into the slot";
    // Kept in their order, then the missing ones in the processor's parameter order.
    const juce::StringArray expectedOrder { "mode", "inGainDb", "outGainDb", "clampCeilDb", "releaseMs",
                                            "inputHpf", "inputLpf", "safeLimiterMode", "clampLinkMode",
                                            "warm", "clara", "trafo", "tube", "grit", "fx" };
    // Stops the test on a wrong count, since the loop below pairs children and expected ids by
    // index.
    ASSERT_EQ (tree.getNumChildren(), expectedOrder.size());
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        EXPECT_TRUE (tree.getChild (i).hasType ("PARAM"));
        EXPECT_EQ (tree.getChild (i)["id"].toString(), expectedOrder[i]);
    }
    EXPECT_EQ ((float) tree.getChildWithProperty ("id", "mode")["value"], 1.0f);
    EXPECT_EQ ((float) tree.getChildWithProperty ("id", "inGainDb")["value"], -6.0f);
    // The lower-case child is not a parameter entry: its parameter takes the default.
    EXPECT_EQ ((float) tree.getChildWithProperty ("id", "warm")["value"], 0.0f);
    // Neither id is in the input, so these two are the parameters' defaults.
    EXPECT_EQ ((float) tree.getChildWithProperty ("id", "releaseMs")["value"], 150.0f);
    EXPECT_EQ ((float) tree.getChildWithProperty ("id", "inputLpf")["value"], 20001.0f);
}

// The unreadable value comes after a good one, so a sanitiser that edits while it is still
// checking would be caught with a half-changed tree.
TEST_F (StateValidation, SanitiseRefusesWithoutTouchingTheTree)
{
    auto tree = treeOf (paramsXml ({ { "inGainDb", "3" }, { "mode", "abc" } }));
    // A ValueTree is a handle to shared data. A plain assignment would follow any change made to
    // the tree, and the comparison below could not fail.
    const auto before = tree.createCopy();
    EXPECT_FALSE (sanitiseParamTree (tree, apvts, {}));
    EXPECT_TRUE (tree.isEquivalentTo (before));

    auto foreign = treeOf (paramsXml ({ { "mode", "1" } }, "Other"));
    EXPECT_FALSE (sanitiseParamTree (foreign, apvts, {}));
    // A default-constructed tree has no data behind it; it must be refused like a foreign one.
    juce::ValueTree invalid;
    EXPECT_FALSE (sanitiseParamTree (invalid, apvts, {}));
}

// A match needs both the PARAM type and the id, so the X child with the same id keeps its 5. Only
// the first of the two matching entries changes.
TEST_F (StateValidation, SetParamChildValueSetsTheFirstMatchOrAppends)
{
    auto tree = treeOf ("<KavroParams><X id=\"mode\" value=\"5\"/><PARAM id=\"mode\" value=\"0\"/>"
                        "<PARAM id=\"mode\" value=\"0\"/></KavroParams>");
    setParamChildValue (tree, "mode", 1.0);
    EXPECT_EQ ((int) tree.getChild (0)["value"], 5);
    EXPECT_EQ ((double) tree.getChild (1)["value"], 1.0);
    EXPECT_EQ ((double) tree.getChild (2)["value"], 0.0);

    // No child has this id, so a fourth one is appended behind the three existing ones.
    setParamChildValue (tree, "bypassOn", 1.0);
    ASSERT_EQ (tree.getNumChildren(), 4);
    EXPECT_TRUE (tree.getChild (3).hasType ("PARAM"));
    EXPECT_EQ (tree.getChild (3)["id"].toString(), "bypassOn");
    EXPECT_EQ ((double) tree.getChild (3)["value"], 1.0);
}
