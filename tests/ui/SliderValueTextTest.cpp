/*
 * Checks how a slider turns typed text into a value and a value into text. Two tables feed
 * parameterised tests, which build a new slider for each row with makeSlider(), either as a filter
 * knob with whole numbers and an OFF end or as a fader with two decimals. The other tests cover
 * rounding, negative zero and a reversed range. The last one switches the process-wide numeric
 * locale, so it must put the old one back for the tests that follow.
 */
#include "ui/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace
{
// PrintTo() writes these as numbers, so a failure "on 1" means lowPass.
enum class Knob
{
    // whole numbers, OFF at the low end, value 0
    highPass,
    // whole numbers, OFF at the high end, value 20001
    lowPass,
    fader     // two decimals, -24..24
};

// The fader sets only its range: its two decimals are the slider's own default, which the tables
// thereby check as well.
std::unique_ptr<InteractiveSlider> makeSlider (Knob knob, double value)
{
    auto slider = std::make_unique<InteractiveSlider>();

    if (knob == Knob::fader)
    {
        slider->setRange (-24.0, 24.0);
    }
    else
    {
        // This property is all that sets the two filter knobs apart, so it decides which end is
        // OFF.
        slider->getProperties().set ("filterParam", knob == Knob::highPass ? "inputHpf" : "inputLpf");
        // The top is one above 20000, the highest real setting, which gives the low-pass OFF a
        // value of its own.
        slider->setRange (0.0, 20001.0);
        slider->integerDisplay = true;
        slider->decimalPlaces = 0;
    }

    slider->setValue (value, juce::dontSendNotification);
    return slider;
}

struct Typed
{
    Knob knob;
    // Also the expected result wherever the text is rejected.
    double before;
    const char* text;
    double after;
};

void PrintTo (const Typed& t, std::ostream* os) { *os << "\"" << t.text << "\" on " << (int) t.knob; }

class TypedValue : public ::testing::TestWithParam<Typed>
{
};

TEST_P (TypedValue, GivesTheValue)
{
    const auto& t = GetParam();
    auto slider = makeSlider (t.knob, t.before);
    // An exact comparison: "3,456" must give the very double that 3.46 is, so a result with a
    // small rounding error fails.
    EXPECT_EQ (slider->getValueFromText (t.text), t.after);
}

// The high-pass limit is tested before rounding: "9.6" is below 10 and gives 0, though it would
// round to 10. The low-pass raises "3" to 10 instead, as its OFF lies at the other end. A single
// comma counts as the decimal point, so "3,456" is read as 3.456 and rounded to 3.46.
const Typed typedCases[] = {
    // texts that are no number leave the value
    { Knob::fader, 5.0, "1.2.3", 5.0 }, { Knob::fader, 5.0, "--1", 5.0 }, { Knob::fader, 5.0, "1-", 5.0 },
    { Knob::fader, 5.0, "1.2,3", 5.0 }, { Knob::fader, 5.0, "abc", 5.0 }, { Knob::fader, 5.0, "", 5.0 },
    { Knob::fader, 5.0, "  ", 5.0 }, { Knob::fader, 5.0, "+", 5.0 }, { Knob::fader, 5.0, "1e3", 5.0 },
    { Knob::fader, 5.0, "+-1", 5.0 }, { Knob::fader, 5.0, "1,,2", 5.0 }, { Knob::fader, 5.0, "0x10", 5.0 },
    // "off" only means something on the filter knobs
    { Knob::highPass, 100.0, "off", 0.0 }, { Knob::highPass, 100.0, "OFF", 0.0 }, { Knob::lowPass, 100.0, "Off", 20001.0 },
    { Knob::lowPass, 100.0, "OFF", 20001.0 }, { Knob::fader, 5.0, "off", 5.0 }, { Knob::fader, 5.0, "OFF", 5.0 },
    // filter ends and whole numbers, halves away from zero
    { Knob::highPass, 100.0, "9.6", 0.0 }, { Knob::highPass, 100.0, "10.4", 10.0 }, { Knob::highPass, 100.0, "10.5", 11.0 },
    { Knob::highPass, 100.0, "25000", 20000.0 }, { Knob::lowPass, 100.0, "19999.5", 20000.0 },
    { Knob::lowPass, 100.0, "25000", 20001.0 }, { Knob::lowPass, 100.0, "3", 10.0 }, { Knob::lowPass, 100.0, " 440 ", 440.0 },
    // two decimals, clamped to the range
    { Knob::fader, 0.0, "3,456", 3.46 }, { Knob::fader, 0.0, "0.125", 0.13 }, { Knob::fader, 0.0, "-0.125", -0.13 },
    { Knob::fader, 0.0, "+1.5", 1.5 }, { Knob::fader, 0.0, "99", 24.0 }, { Knob::fader, 0.0, "-99", -24.0 },
    { Knob::fader, 0.0, ".5", 0.5 }, { Knob::fader, 0.0, "2.", 2.0 },
};

INSTANTIATE_TEST_SUITE_P (Texts, TypedValue, ::testing::ValuesIn (typedCases));

struct Shown
{
    Knob knob;
    double value;
    const char* text;
};

void PrintTo (const Shown& s, std::ostream* os) { *os << s.value << " on " << (int) s.knob; }

class ShownText : public ::testing::TestWithParam<Shown>
{
};

TEST_P (ShownText, IsTheText)
{
    const auto& s = GetParam();
    // The slider itself stays at 0; the text must follow from the value passed in.
    auto slider = makeSlider (s.knob, 0.0);
    EXPECT_EQ (slider->getTextFromValue (s.value), s.text);
}

// Here rounding comes first, unlike for typed text: 9.5 becomes 10 and is shown, while 9.4 becomes
// 9 and reads OFF. At the top, 20000.5 becomes 20001, which is the low-pass OFF.
const Shown shownCases[] = {
    { Knob::highPass, 0.0, "OFF" }, { Knob::highPass, 9.4, "OFF" }, { Knob::highPass, 9.5, "10" },
    { Knob::highPass, 2.5e3, "2500" }, { Knob::lowPass, 20000.4, "20000" }, { Knob::lowPass, 20000.5, "OFF" },
    { Knob::lowPass, 20001.0, "OFF" }, { Knob::lowPass, 440.0, "440" },
    { Knob::fader, -0.001, "0.00" }, { Knob::fader, -0.004, "0.00" }, { Knob::fader, 1.5, "1.50" },
    { Knob::fader, -3.456, "-3.46" }, { Knob::fader, 24.0, "24.00" },
};

INSTANTIATE_TEST_SUITE_P (Values, ShownText, ::testing::ValuesIn (shownCases));

TEST (SliderValueText, WholeNumbersRoundHalvesAwayFromZero)
{
    InteractiveSlider slider;
    slider.setRange (-10.0, 10.0);
    slider.integerDisplay = true;
    // Rounding halves to the even neighbour would give "2" and "-2" here.
    EXPECT_EQ (slider.getTextFromValue (2.5), "3");
    EXPECT_EQ (slider.getTextFromValue (-2.5), "-3");
    EXPECT_EQ (slider.getTextFromValue (-0.4), "0");
}

TEST (SliderValueText, NoDecimalsMeansTheRoundedInteger)
{
    InteractiveSlider slider;
    // integerDisplay is left alone, so zero decimals must be enough to get whole numbers.
    slider.decimalPlaces = 0;
    EXPECT_EQ (slider.getTextFromValue (2.5), "3");
    EXPECT_EQ (slider.getTextFromValue (1234.4321), "1234");
    EXPECT_EQ (slider.getTextFromValue (-0.2), "0");
}

TEST (SliderValueText, NegativeZeroIsShownWithoutSignAtAnyDecimals)
{
    InteractiveSlider slider;
    slider.setRange (-1.0, 1.0);
    slider.decimalPlaces = 3;
    // Rounded to three decimals this is -0.000, whose sign has to be dropped.
    EXPECT_EQ (slider.getTextFromValue (-0.0001), "0.000");
}

TEST (SliderValueText, AMaximumBelowTheMinimumCountsAsTheMinimum)
{
    // Minimum 5, maximum 3: a text above both and one below both must give 5. std::clamp has
    // undefined behaviour for such bounds.
    EXPECT_EQ (SliderValueText::toValue ("7", 0.0, 5.0, 3.0, {}), 5.0);
    EXPECT_EQ (SliderValueText::toValue ("-7", 0.0, 5.0, 3.0, {}), 5.0);
}

// A decimal-comma locale for LC_NUMERIC: an installed one, else one compiled into a temporary
// folder when the system has the locale sources. False when neither works.
bool useDecimalCommaLocale (const juce::File& folder)
{
    // setlocale() returns null and changes nothing for a locale that is not installed. On success
    // the locale stays set, and the caller has to restore it.
    for (auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
            return true;

    juce::ChildProcess localedef;
    folder.createDirectory();
    // Because the target is a path, localedef writes the locale there and not among the system's
    // own.
    const auto target = folder.getChildFile ("de_DE.UTF-8").getFullPathName();

    const auto compiled = localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8", target }, 0)
                          && localedef.waitForProcessToFinish (60000) && localedef.getExitCode() == 0;

    // Once loaded, the locale no longer needs its files.
    setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
    // LOCPATH has to be set during this call, as that is when the C library looks for the files.
    const auto found = compiled && std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv ("LOCPATH");
    folder.deleteRecursively();
    return found;
}

// A host may run with a decimal comma in LC_NUMERIC: texts must read and show the same.
TEST (SliderValueText, IgnoresADecimalCommaLocale)
{
    // Restores the locale from its destructor, so this also happens when the test is skipped or an
    // assertion returns early.
    struct RestoreLocale
    {
        ~RestoreLocale() { std::setlocale (LC_NUMERIC, previous.c_str()); }
        // Copied into a string, because a later setlocale() may overwrite the text behind the
        // returned pointer. It must be read before the locale is switched.
        const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    } restore;
    // Serves only as an unused path; useDecimalCommaLocale() makes the folder and deletes it.
    const juce::TemporaryFile folder;

    if (! useDecimalCommaLocale (folder.getFile()))
        GTEST_SKIP() << "no decimal-comma locale available";

    // Without a comma in force the checks below would pass and prove nothing.
    ASSERT_STREQ (std::localeconv()->decimal_point, ",");
    auto fader = makeSlider (Knob::fader, 0.0);
    EXPECT_EQ (fader->getValueFromText ("1.5"), 1.5);
    EXPECT_EQ (fader->getValueFromText ("3,456"), 3.46);
    EXPECT_EQ (fader->getTextFromValue (1.5), "1.50");
    EXPECT_EQ (fader->getTextFromValue (-0.001), "0.00");
}
} // namespace
