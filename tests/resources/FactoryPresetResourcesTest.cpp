/*
 * Checks the fifteen embedded factory presets against a table of expected value texts and against
 * the parameters of a real processor. The first test looks at the file form alone: header, line
 * endings, element order and the exact text of each value. The other two build a
 * KavroAudioProcessor and look up its parameters by the ids in the XML, to check that preset
 * values lie in range and that the Default preset agrees with the parameter defaults. The ids and
 * each preset's values are parallel arrays, so their order ties the table to the files.
 */
#include "processor/KavroAudioProcessor.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
// Position i names both the i-th PARAM element of a preset and the i-th text in its values. Adding
// or moving an id means changing every row of factoryPresets in the same way, along with the count
// of 16.
const char* const ids[] { "bypassOn", "clampCeilDb", "clampLinkMode", "clara", "fx", "grit", "inGainDb", "inputHpf",
                          "inputLpf", "mode", "outGainDb", "releaseMs", "safeLimiterMode", "trafo", "tube", "warm" };

// Values are kept as text because the files are compared character by character. For fx,
// Default_qor holds "0" and Mix_Bus_Rounder_qor holds "0.0": equal as numbers, but not
// interchangeable here.
struct FactoryPreset
{
    const char* resourceName;
    const char* values[16];
};

// The stored value texts, in the order of ids.
const FactoryPreset factoryPresets[] {
    { "_808_Texture_qor", { "0.0", "-3.210000514984131", "0", "0.0", "0", "0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "1.0", "0", "1.0" } },
    { "All_Lights_On_qor", { "0.0", "-15.5", "0", "1.0", "1.0", "1.0", "15.22999858856201", "0.0", "20001.0", "1.0", "0.0", "9.920764923095703", "1.0", "1.0", "1.0", "1.0" } },
    { "Colourful_Master_Bus_qor", { "0.0", "-1.000000596046448", "0", "0.0", "0", "1.0", "0.9999992847442627", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "0", "0", "0.0" } },
    { "Default_qor", { "0.0", "0.0", "0", "0.0", "0", "0", "0.0", "0.0", "20001.0", "0.0", "0.0", "150.0", "1.0", "0", "0", "0.0" } },
    { "Drum_Bus_qor", { "0.0", "-1.840000629425049", "0", "1.0", "0", "0", "-6.220000743865967", "0.0", "20001.0", "0.0", "8.00999927520752", "188.5323028564453", "1.0", "1.0", "0", "1.0" } },
    { "Guitar_Push_qor", { "0.0", "-1.000000596046448", "0", "1.0", "0", "1.0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "0.0", "1.0", "0.0" } },
    { "Instrument_Bus_Is_Safe_qor", { "0.0", "-3.000000715255737", "0", "0.0", "0", "1.0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "0", "0", "0.0" } },
    { "Kick_Drum_Helper_qor", { "0.0", "-2.90000057220459", "0", "1.0", "0.0", "1.0", "3.659999132156372", "0.0", "20001.0", "1.0", "0.0", "323.7671203613281", "1.0", "0.0", "1.0", "1.0" } },
    { "Loop_Goodness_qor", { "0.0", "-0.5700006484985352", "0", "1.0", "0.0", "1.0", "3.479999303817749", "0.0", "20001.0", "1.0", "0.0", "10.0", "1.0", "0.0", "1.0", "1.0" } },
    { "Lots_Of_Excitement_qor", { "0.0", "-5.000000476837158", "0", "0.0", "0", "1.0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "1.0", "1.0", "1.0" } },
    { "Mix_Bus_Rounder_qor", { "0.0", "0.0", "0", "0.0", "0.0", "0.0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "0.0", "0.0", "1.0" } },
    { "PreMaster_Warmth_qor", { "0.0", "-3.000000715255737", "0", "1.0", "0", "0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "0", "0", "1.0" } },
    { "Smash_N_Grab_qor", { "0.0", "-10.0", "0", "1.0", "0", "1.0", "0.0", "0.0", "20001.0", "0.0", "0.0", "10.0", "1.0", "1.0", "1.0", "1.0" } },
    { "Vintage_Bass_qor", { "0.0", "-1.000000596046448", "0", "0.0", "0", "1.0", "0.0", "0.0", "20001.0", "0.0", "0.0", "100.0000076293945", "1.0", "1.0", "0", "1.0" } },
    { "Warm_Hug_qor", { "0.0", "-2.000000715255737", "0", "0.0", "0", "0", "0.0", "0.0", "20001.0", "0.0", "0.0", "212.8487091064453", "1.0", "1.0", "1.0", "1.0" } },
};

// The length is passed along with the data, so the text ends where the resource does. The caller
// owns the returned tree, and it is null when the text isn't well-formed XML.
std::unique_ptr<juce::XmlElement> parse (const char* resourceName)
{
    int size = 0;
    const auto* data = EmbeddedResources::findResource (resourceName, size);
    return juce::XmlDocument (juce::String::fromUTF8 (data, size)).getDocumentElement();
}
} // namespace

TEST (FactoryPresetResources, HoldTheirValuesInTheFileForm)
{
    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.resourceName);
        int size = 0;
        const auto* data = EmbeddedResources::findResource (preset.resourceName, size);
        const auto text = juce::String::fromUTF8 (data, size);
        // Either CRLF or LF line endings are accepted, but the blank line between the declaration
        // and the root element is required.
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KavroParams>")
                     || text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KavroParams>"));
        EXPECT_TRUE (text.endsWith ("</KavroParams>\r\n") || text.endsWith ("</KavroParams>\n"));

        const auto xml = parse (preset.resourceName);
        // This has to stop the test, as the lines below dereference xml.
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "KavroParams");
        EXPECT_EQ (xml->getNumAttributes(), 0);
        // With exactly 16 children, getChildElement can't return null in the loop below. A surplus
        // or lacking parameter is reported here, before the element-by-element comparison.
        ASSERT_EQ (xml->getNumChildElements(), 16);
        for (int i = 0; i < 16; ++i)
        {
            const auto* param = xml->getChildElement (i);
            EXPECT_EQ (param->getTagName(), "PARAM");
            // The id and the value are the only attributes allowed.
            EXPECT_EQ (param->getNumAttributes(), 2);
            EXPECT_EQ (param->getStringAttribute ("id"), ids[i]);
            EXPECT_EQ (param->getStringAttribute ("value"), preset.values[i]) << ids[i];
        }
    }
}

TEST (FactoryPresetResources, EveryValueLiesInItsParameterRange)
{
    KavroAudioProcessor processor;
    for (const auto& preset : factoryPresets)
    {
        const auto xml = parse (preset.resourceName);
        for (const auto* param : xml->getChildIterator())
        {
            // A cast of a null pointer gives null, so the assertion below also catches an id that
            // the processor doesn't declare, such as one left behind after a parameter was
            // renamed.
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.apvts.getParameter (param->getStringAttribute ("id")));
            ASSERT_NE (parameter, nullptr);
            const auto& range = parameter->getNormalisableRange();
            // The value is narrowed to float to match the type of the range limits. Both limits
            // count as inside, so a preset may sit exactly on the end of a range.
            const auto value = (float) param->getDoubleAttribute ("value");
            EXPECT_GE (value, range.start) << preset.resourceName;
            EXPECT_LE (value, range.end) << preset.resourceName;
        }
    }
}

// Ties two places together: changing a parameter's default in the processor means changing the
// Default preset and its row in the table above too.
TEST (FactoryPresetResources, DefaultHoldsTheParameterDefaults)
{
    KavroAudioProcessor processor;
    const auto xml = parse ("Default_qor");
    for (const auto* param : xml->getChildIterator())
    {
        auto* parameter = processor.apvts.getParameter (param->getStringAttribute ("id"));
        ASSERT_NE (parameter, nullptr);
        // getDefaultValue is normalised to 0..1, while the preset stores real units such as 150.0
        // for releaseMs, so the default is converted back first. That round trip can cost a last
        // digit, which EXPECT_FLOAT_EQ tolerates.
        EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), parameter->convertFrom0to1 (parameter->getDefaultValue()))
            << param->getStringAttribute ("id");
    }
}
