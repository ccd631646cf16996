// The LV2 metadata mending, on text in the exact shape JUCE's generator writes.
#include "TurtleMending.h"

#include <gtest/gtest.h>

namespace
{
// Writes only the inside of one scale point. The caller joins several with "\t], [\n", and
// parameter() adds the outer brackets.
std::string scalePoint (const char* label, const char* value)
{
    return std::string ("\t\trdfs:label \"") + label + "\" ;\n\t\trdf:value " + value + " ;\n";
}

// Builds one parameter block, used for both the input and the expected output. A null property
// ends the block after the maximum and ignores points; otherwise the property text goes in front
// of the scale point list.
std::string parameter (const char* id, const char* range, const char* maximum, const char* property,
                       const std::string& points)
{
    std::string text = std::string ("plug:") + id + "\n\ta lv2:Parameter ;\n\trdfs:label \"" + id + "\" ;\n"
                       "\trdfs:range " + range + " ;\n\tlv2:default 0 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum " + maximum;
    if (property == nullptr)
        return text + " .\n\n";
    return text + "\t ;\n" + property + "\tlv2:scalePoint [\n" + points + "\t] .\n\n";
}
} // namespace

TEST (TurtleMending, MovesAChoicesScalePointsIntoItsRangeAndMakesItAnInteger)
{
    // The input places the choices on a 0..1 scale although the maximum is 2. Mending brings them
    // to that maximum: 0.5 * 2 = 1 and 1 * 2 = 2. The enumeration property line is gone from the
    // expected text.
    const auto points = scalePoint ("Off", "0") + "\t], [\n" + scalePoint ("Safe", "0.5") + "\t], [\n" + scalePoint ("Aggro", "1");
    const auto mendedPoints = scalePoint ("Off", "0") + "\t], [\n" + scalePoint ("Safe", "1") + "\t], [\n" + scalePoint ("Aggro", "2");
    EXPECT_EQ (kavro::lv2::mendTurtle (parameter ("safeLimiterMode", "atom:Float", "2",
                                                  "\tlv2:portProperty lv2:enumeration ;\n", points)),
               parameter ("safeLimiterMode", "atom:Int", "2", "", mendedPoints));
}

TEST (TurtleMending, MakesASwitchABooleanParameter)
{
    // With a maximum of 1 the points 0 and 1 are right already and stay as they are. The added
    // lv2:toggled is what separates this case from a choice and leads to atom:Bool instead of
    // atom:Int.
    const auto points = scalePoint ("Off", "0") + "\t], [\n" + scalePoint ("On", "1");
    EXPECT_EQ (kavro::lv2::mendTurtle (parameter ("warm", "atom:Float", "1",
                                                  "\tlv2:portProperty lv2:enumeration , lv2:toggled ;\n", points)),
               parameter ("warm", "atom:Bool", "1", "", points));
}

TEST (TurtleMending, LeavesContinuousParametersAndOtherStatementsAlone)
{
    // The parameter has neither a property nor scale points, so it stays a float. The plugin's
    // port does carry lv2:toggled, but outside a parameter block, where it must survive.
    const auto text = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n\n"
                      + parameter ("releaseMs", "atom:Float", "2000", nullptr, {})
                      + "<https://example.com/plugin>\n\ta lv2:Plugin ;\n\tlv2:port [\n\t\tlv2:portProperty lv2:toggled ;\n\t] .\n";
    EXPECT_EQ (kavro::lv2::mendTurtle (text), text);
}

TEST (TurtleMending, LeavesOutAnEmptyMaintainerMailbox)
{
    const std::string maintainer = "\tdoap:maintainer [\n\t\ta foaf:Person ;\n\t\tfoaf:name \"Qorvane\" ;\n";
    // The whole mailbox line goes. The semicolon left before the closing bracket is still valid
    // Turtle.
    EXPECT_EQ (kavro::lv2::mendTurtle (maintainer + "\t\tfoaf:mbox <> ;\n\t] ;\n"), maintainer + "\t] ;\n");
    const auto withAddress = maintainer + "\t\tfoaf:mbox <mailto:a@b.c> ;\n\t] ;\n";
    EXPECT_EQ (kavro::lv2::mendTurtle (withAddress), withAddress);
}
