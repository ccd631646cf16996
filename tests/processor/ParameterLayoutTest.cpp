/*
 * The processor's parameters are compared with tables written out by hand: groups, order, names
 * and defaults, then the mapping between the normalised 0 to 1 scale and real units, then the
 * texts in both directions. Most checks go through a parameter of a fresh processor, while the
 * number parser and some formatters are called directly. The last tests compare the engine's own
 * defaults and the shared parameter table with what the processor exposes, so a change to one of
 * them has to be matched in the others.
 */
#include "processor/FiniteParameter.h"
#include "processor/KavroAudioProcessor.h"
#include "processor/ParameterText.h"
#include "dsp/EngineParameters.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <locale>
#include <utility>

namespace
{
// GoogleTest builds a new fixture for each test, so every test starts with a processor at its
// defaults.
struct ProcessorParameters : ::testing::Test
{
    KavroAudioProcessor processor;

    // Most callers loop over rows, so the failure message carries the id.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
};

// The default is in real units, and the text is what the parameter shows at that default.
struct LayoutRow
{
    const char* id;
    const char* group;
    const char* hostName;
    int versionHint;
    float defaultValue;
    const char* label;
    const char* defaultText;
};

// The rows stand in the order in which the groups list their parameters, since the test walks both
// side by side. The low-pass default of 20001 lies one above its highest frequency and means off.
const LayoutRow layoutRows[] {
    { "inGainDb", "general", "Input", 0, 0.0f, "dB", "0.00 dB" },
    { "outGainDb", "general", "Output", 0, 0.0f, "dB", "0.00 dB" },
    { "bypassOn", "general", "Bypass", 0, 0.0f, "", "Off" },
    { "clampCeilDb", "mainLimiter", "Clamp", 0, 0.0f, "dB", "0.00 dB" },
    { "releaseMs", "mainLimiter", "Release", 0, 150.0f, "ms", "150 ms" },
    { "inputHpf", "advanced", "HPF", 1, 0.0f, "Hz", "Off" },
    { "inputLpf", "advanced", "LPF", 1, 20001.0f, "Hz", "Off" },
    { "safeLimiterMode", "advanced", "Limiter Mode", 0, 1.0f, "", "Safe" },
    { "clampLinkMode", "advanced", "Channel Mode (ignored in mono)", 0, 0.0f, "", "Stereo" },
    { "warm", "character", "Warm", 0, 0.0f, "", "Off" },
    { "clara", "character", "Clara", 0, 0.0f, "", "Off" },
    { "mode", "character", "Mode", 0, 0.0f, "", "Modern" },
    { "trafo", "character", "Trafo", 0, 0.0f, "", "Off" },
    { "tube", "character", "Tube", 0, 0.0f, "", "Off" },
    { "grit", "character", "Grit", 0, 0.0f, "", "Off" },
    { "fx", "character", "FX", 0, 0.0f, "", "Off" },
};
} // namespace

TEST_F (ProcessorParameters, GroupsHoldTheSixteenParametersInOrder)
{
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 4);
    const char* groupIds[] { "general", "mainLimiter", "advanced", "character" };
    const char* groupNames[] { "General", "Main Limiter", "Advanced", "Character" };

    // The index runs on across the groups and is not reset for each one.
    size_t row = 0;
    for (int g = 0; g < groups.size(); ++g)
    {
        EXPECT_EQ (groups[g]->getID(), groupIds[g]);
        EXPECT_EQ (groups[g]->getName(), groupNames[g]);
        EXPECT_EQ (groups[g]->getSeparator(), "/");
        for (auto* p : groups[g]->getParameters (false))
        {
            // This stops the test before it reads past the table when the groups hold more
            // parameters than there are rows.
            ASSERT_LT (row, std::size (layoutRows));
            const auto& expected = layoutRows[row++];
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ASSERT_NE (ranged, nullptr);
            EXPECT_EQ (ranged->getParameterID(), expected.id);
            // The order alone would not notice a parameter that moved over a group border. With
            // inputHpf at the end of mainLimiter the flat order would be the same, and only this
            // check would fail.
            EXPECT_EQ (juce::String (groupIds[g]), expected.group) << expected.id;
            EXPECT_EQ (ranged->getName (100), expected.hostName);
            EXPECT_EQ (ranged->getVersionHint(), expected.versionHint) << expected.id;
            // The parameter reports its default normalised; Release reports 0.5, which converts to
            // 150 ms.
            EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), expected.defaultValue) << expected.id;
            EXPECT_EQ (ranged->getLabel(), expected.label) << expected.id;
            EXPECT_EQ (ranged->getCurrentValueAsText(), expected.defaultText) << expected.id;
            EXPECT_TRUE (ranged->isAutomatable());
            EXPECT_FALSE (ranged->isMetaParameter());
        }
    }
    // Too few parameters would leave rows unvisited, which the loop itself cannot notice.
    EXPECT_EQ (row, std::size (layoutRows));
    // The flat list would also show a parameter that sits outside the four groups.
    EXPECT_EQ (processor.getParameters().size(), 16);
}

// Bypass is the one parameter left out. The order differs from the layout: the clamp ceiling is
// second here and fourth there.
TEST (TrackedParamIds, AreTheFifteenSlotParametersInMaskOrder)
{
    const char* expected[] { "inGainDb", "clampCeilDb", "outGainDb", "releaseMs", "inputHpf",
                             "inputLpf", "warm", "trafo", "tube", "clara", "grit", "fx",
                             "mode", "safeLimiterMode", "clampLinkMode" };
    ASSERT_EQ (trackedParamIds.size(), std::size (expected));
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
        EXPECT_STREQ (trackedParamIds[i], expected[i]);
}

TEST_F (ProcessorParameters, RangeMappingsBothWays)
{
    // The round trip is switched off where several positions share one value. High-pass 0.01 gives
    // 0 Hz, which maps back to 0.0, and low-pass 0.99 gives 20001, which maps back to 1.0.
    struct Row { const char* id; float normalised; float value; bool roundTrip; };
    // The Release rows fit a straight line from 1 to 150 ms over the lower half and a square curve
    // above it: 0.75 is halfway through the upper half, so 150 + 1850 * 0.25 = 612.5. The
    // high-pass is off below 0.02 and rises tenfold from 0.51 to 0.755, and again from there to
    // 1.0.
    const Row rows[] {
        { "inputHpf", 0.0f, 0.0f, true },      { "inputHpf", 0.01f, 0.0f, false },
        { "inputHpf", 0.02f, 10.0f, true },    { "inputHpf", 0.51f, 200.0f, true },
        { "inputHpf", 0.755f, 2000.0f, true }, { "inputHpf", 1.0f, 20000.0f, true },
        { "inputLpf", 0.0f, 10.0f, true },     { "inputLpf", 0.49f, 2000.0f, true },
        { "inputLpf", 0.98f, 20000.0f, true }, { "inputLpf", 0.99f, 20001.0f, false },
        { "inputLpf", 1.0f, 20001.0f, true },
        { "releaseMs", 0.0f, 1.0f, true },     { "releaseMs", 0.25f, 75.5f, true },
        { "releaseMs", 0.5f, 150.0f, true },   { "releaseMs", 0.75f, 612.5f, true },
        { "releaseMs", 1.0f, 2000.0f, true },
        { "inGainDb", 0.5f, 0.0f, true },      { "clampCeilDb", 0.0f, -30.0f, true },
    };
    for (const auto& r : rows)
    {
        auto& p = param (r.id);
        // The tolerance grows with the value, about 2 Hz at 20000 Hz, and keeps a floor of 0.001
        // for the rows that expect zero.
        EXPECT_NEAR (p.convertFrom0to1 (r.normalised), r.value, std::abs (r.value) * 1.0e-4f + 1.0e-3f) << r.id << " @ " << r.normalised;
        if (r.roundTrip)
        {
            EXPECT_NEAR (p.convertTo0to1 (r.value), r.normalised, 1.0e-5f) << r.id << " <- " << r.value;
        }
    }

    // Values below the first legal frequency snap to the off position.
    EXPECT_FLOAT_EQ (param ("inputHpf").convertTo0to1 (9.0f), 0.0f);
    EXPECT_FLOAT_EQ (param ("inputLpf").convertTo0to1 (20001.0f), 1.0f);
}

TEST_F (ProcessorParameters, ValueToText)
{
    struct Row { const char* id; float value; const char* text; };
    // Tiny negative gains lose their minus sign. Halves go to the even number, so 2.5 gives 2 and
    // 3.5 gives 4. The high-pass decides on the rounded number: 9.4 becomes 9 and reads Off, while
    // 9.6 becomes 10 and reads 10 Hz.
    const Row rows[] {
        { "inGainDb", -3.5f, "-3.50 dB" },   { "inGainDb", -0.001f, "0.00 dB" },
        { "outGainDb", 12.0f, "12.00 dB" },  { "releaseMs", 150.0f, "150 ms" },
        { "releaseMs", 2.5f, "2 ms" },       { "releaseMs", 3.5f, "4 ms" },
        { "inputHpf", 9.4f, "Off" },         { "inputHpf", 9.6f, "10 Hz" },
        { "inputHpf", 0.0f, "Off" },         { "inputLpf", 20001.0f, "Off" },
        { "inputLpf", 20000.0f, "20000 Hz" }, { "inputLpf", 1000.0f, "1000 Hz" },
        { "bypassOn", 1.0f, "On" },          { "warm", 0.0f, "Off" },
        { "safeLimiterMode", 2.0f, "Aggro" }, { "clampLinkMode", 1.0f, "Dual Mono" },
        { "mode", 1.0f, "Vintage" },
    };
    using namespace ParameterText;
    for (const auto& r : rows)
    {
        auto& p = param (r.id);
        // The numeric formatters are called directly because the way through the normalised scale
        // would change the value first: 9.6 Hz would snap to off before it became text. Switches
        // and choices have no such values in between and go through the parameter.
        if (juce::String (r.id) == "inputHpf")
            EXPECT_EQ (hpfStringFromValue (r.value, 0), r.text);
        else if (juce::String (r.id) == "inputLpf")
            EXPECT_EQ (lpfStringFromValue (r.value, 0), r.text);
        else if (juce::String (r.id) == "releaseMs")
            EXPECT_EQ (msStringFromValue (r.value, 0), r.text);
        else if (juce::String (r.id).endsWith ("Db"))
            EXPECT_EQ (dbStringFromValue (r.value, 0), r.text);
        else
            EXPECT_EQ (p.getText (p.convertTo0to1 (r.value), 100), r.text) << r.id;
    }
}

TEST_F (ProcessorParameters, TextToValue)
{
    struct Row { const char* id; const char* text; float value; };
    // Numbers outside the range stop at its ends, and the off position depends on the filter: 5 Hz
    // turns the high-pass off, while 3 Hz on the low-pass becomes 10 Hz. Of the switch texts here
    // only On, TRUE and 1 turn it on; yes and 1.0 leave it off.
    const Row rows[] {
        { "inGainDb", " -3.5 dB ", -3.5f },  { "inGainDb", "garbage", 0.0f },
        { "inGainDb", "99", 30.0f },         { "clampCeilDb", "-50 dB", -30.0f },
        { "releaseMs", "2 sec", 2.0f },      { "releaseMs", "500ms", 500.0f },
        { "inputHpf", "OFF", 0.0f },         { "inputHpf", "5 Hz", 0.0f },
        { "inputHpf", "2kHz", 2000.0f },     { "inputHpf", "99999", 20000.0f },
        { "inputLpf", " off ", 20001.0f },   { "inputLpf", "25 kHz", 20001.0f },
        { "inputLpf", "3", 10.0f },          { "inputLpf", "1.5 khz", 1500.0f },
        // An unreadable text leaves the low-pass off instead of at 10 Hz.
        { "inputLpf", "loud", 20001.0f },    { "inputLpf", "", 20001.0f },
        { "inputLpf", "abc kHz", 20001.0f },
        { "bypassOn", "On", 1.0f },          { "bypassOn", "TRUE", 1.0f },
        { "bypassOn", "1", 1.0f },           { "bypassOn", "yes", 0.0f },
        { "bypassOn", "1.0", 0.0f },         { "safeLimiterMode", "Aggro", 2.0f },
        { "clampLinkMode", "Dual Mono", 1.0f }, { "mode", "Vintage", 1.0f },
        // Numbers beyond a float clamp into the range.
        { "inGainDb", "1234567890123456789012345678901234567890", 30.0f },
        { "inGainDb", "-1234567890123456789012345678901234567890", -30.0f },
        { "inputHpf", "1234567890123456789012345678901234567890", 20000.0f },
    };
    for (const auto& r : rows)
    {
        auto& p = param (r.id);
        // The parameter returns a normalised value, which is converted back so that the row can be
        // written in real units.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (r.text)), r.value, 1.0e-3f) << r.id << " '" << r.text << "'";
    }
}

// The number before "kHz" passes the same check as every other number: a decimal comma makes the
// text unreadable, which leaves the low-pass off, the gain at 0 dB and Release at its shortest.
TEST_F (ProcessorParameters, KiloHertzTextIsReadOnlyWhenItsNumberIsPlain)
{
    // One text is read by three parameters, because the same number ends differently in each. From
    // 2kHz the low-pass and Release take 2000, while the gain stops at 30 dB.
    struct Row { const char* text; float lowPass, gain, release; };
    const Row rows[] {
        { "1,5 kHz", 20001.0f, 0.0f, 1.0f },       { "0,5 kHz", 20001.0f, 0.0f, 1.0f },
        { "2,75 kHz", 20001.0f, 0.0f, 1.0f },      { "1.5 kHz", 1500.0f, 30.0f, 1500.0f },
        { "2kHz", 2000.0f, 30.0f, 2000.0f },       { "25 kHz", 20001.0f, 30.0f, 2000.0f },
    };
    for (const auto& r : rows)
    {
        for (const auto& [id, value] : { std::pair ("inputLpf", r.lowPass), std::pair ("inGainDb", r.gain),
                                         std::pair ("releaseMs", r.release) })
        {
            auto& p = param (id);
            EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (r.text)), value, 1.0e-3f) << id << " '" << r.text << "'";
        }
    }
}

TEST (ParseNumberWithUnit, ReadsOneNumberWithOneUnit)
{
    struct Row { const char* text; float value; };
    // A text that cannot be read gives 0, the same result as a typed zero, so the number alone
    // does not show a failure. Exponents, a second sign, point, number or unit, and the words inf
    // and nan all count as unreadable. With kHz, 999.9 still gives 999900, but 1000 gives 0.
    const Row rows[] {
        { " -3.5 dB ", -3.5f }, { "2kHz", 2000.0f }, { "1.5 khz", 1500.0f }, { "50%", 50.0f },
        { "2 sec", 2.0f },      { "2s", 2.0f },      { "1.5x", 1.5f },       { "+7", 7.0f },
        { "-.5", -0.5f },       { "12 HZ", 12.0f },  { "10 MS", 10.0f },     { "1e3", 0.0f },
        { "3.1.4", 0.0f },      { "--3", 0.0f },     { "dB", 0.0f },         { "", 0.0f },
        { "3-", 0.0f },         { "1 2", 0.0f },     { "50 %%", 0.0f },      { "1000khz", 0.0f },
        { "999.9khz", 999900.0f }, { "inf", 0.0f },  { "nan", 0.0f },        { ".", 0.0f },
    };
    for (const auto& r : rows)
        EXPECT_FLOAT_EQ (parseNumberWithUnit (r.text), r.value) << "'" << r.text << "'";

    // Forty nines are about 1e40, beyond the largest float of about 3.4e38. The result stops at
    // that largest value and does not become infinite.
    EXPECT_FLOAT_EQ (parseNumberWithUnit (juce::String::repeatedString ("9", 40)), FLT_MAX);
}

namespace
{
// Only the decimal point is replaced; everything else comes from the classic locale.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST (ParameterText, DoesNotFollowTheGlobalLocale)
{
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal));
    EXPECT_FLOAT_EQ (parseNumberWithUnit ("1.5 kHz"), 1500.0f);
    EXPECT_EQ (ParameterText::dbStringFromValue (-3.5f, 0), "-3.50 dB");
    // The global locale belongs to the whole process, so later tests would see the comma without
    // this. The checks above are EXPECT and not ASSERT, so this line is reached even when one of
    // them fails.
    std::locale::global (previous);
}

TEST_F (ProcessorParameters, EngineDefaultsAreTheLayoutsDefaults)
{
    // A default-constructed struct carries the values the engine has before anyone sets them.
    const Qorvane::dsp::EngineParameters e;
    const std::pair<const char*, float> engineDefaults[] {
        { "inGainDb", e.inGainDb },        { "outGainDb", e.outGainDb },       { "bypassOn", (float) e.bypassOn },
        { "clampCeilDb", e.clampCeilDb },  { "releaseMs", e.releaseMs },       { "inputHpf", e.inputHpf },
        { "inputLpf", e.inputLpf },        { "warm", (float) e.warm },         { "trafo", (float) e.trafo },
        { "tube", (float) e.tube },        { "clara", (float) e.clara },       { "grit", (float) e.grit },
        { "fx", (float) e.fx },            { "mode", (float) e.mode },         { "safeLimiterMode", (float) e.safeLimiterMode },
        { "clampLinkMode", (float) e.clampLinkMode },
    };
    // A parameter added to the processor without a row here fails at this count.
    ASSERT_EQ (std::size (engineDefaults), (size_t) processor.getParameters().size());
    // The comparison is exact, so even a rounding difference between the engine's default and the
    // converted layout default counts as a mismatch.
    for (const auto& [id, value] : engineDefaults)
        EXPECT_EQ (value, param (id).convertFrom0to1 (param (id).getDefaultValue())) << id;
}

TEST_F (ProcessorParameters, TheTableGivesTheHostOrderAndTheSteppedParameters)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ ((size_t) parameters.size(), numParameters);
    // The table's index must be the host's index, because the loop reads both lists with the same
    // number.
    for (size_t i = 0; i < numParameters; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), parameterTable[i].id);
        auto* guard = dynamic_cast<FiniteParameter*> (ranged);
        ASSERT_NE (guard, nullptr) << "every parameter ignores values that are not finite";
        // The guard wraps the real parameter, so whether it is stepped is read from the type
        // inside: a bool or a choice is stepped, and any other type counts as continuous.
        const auto& kind = guard->guardedParameter();
        const auto stepped = dynamic_cast<const juce::AudioParameterBool*> (&kind) != nullptr
                          || dynamic_cast<const juce::AudioParameterChoice*> (&kind) != nullptr;
        EXPECT_EQ (parameterTable[i].isStepped(), stepped) << parameterTable[i].id;
        // The raw value is in real units and must equal the converted host value exactly, here
        // with every parameter at its default.
        EXPECT_EQ (processor.getRawValue (parameterTable[i].id), ranged->convertFrom0to1 (ranged->getValue()))
            << parameterTable[i].id;
    }
}
