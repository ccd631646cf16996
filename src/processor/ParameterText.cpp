/*
 * Converts parameter values to and from text, and real values to and from the 0-to-1 position a
 * host works with. Towards text, a value is first made finite, then rounded and given its unit;
 * from text, one unit is stripped, the characters are checked and the number is limited to a
 * float. Each filter has an off state past one end of its span, below 10 Hz for the high-pass and
 * above 20 kHz for the low-pass, and texts, snapping and mappings must agree on these limits. The
 * range factories at the end bind mappings and snapping into the ranges the parameters use.
 */
#include "ParameterText.h"
#include "RoundHalfToEven.h"
#include "stateformat/ParameterTable.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace ParameterText
{
namespace
{
// The share of the 0-to-1 travel that means off: the lowest 2% for the high-pass, the highest 2%
// for the low-pass.
constexpr float offZone = 0.02f;
constexpr float hpfPivot = 200.0f;
constexpr float lpfPivot = 2000.0f;
constexpr float topHz = 20000.0f;
constexpr float bottomHz = 10.0f;

// Number texts never follow the user's locale: hosts store and compare them.
juce::String formatNumber (double value, std::ios_base::fmtflags flags, int precision)
{
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out.flags (flags);
    out.precision (precision);
    out << value;
    return juce::String (out.str());
}

// Texts are total. A value that is not finite has no text of its own: NaN reads as the kind's
// default, an infinity as the end of the kind's span it points to.
float finiteForText (float value, const ParamDescriptor& kind) noexcept
{
    if (std::isnan (value))
        return kind.defaultValue;
    if (std::isinf (value))
        return value > 0.0f ? kind.maximum : kind.minimum;
    return value;
}

// Rounded halves to even; a finite value beyond int's range is held at its end, never cast out of range.
juce::String integerText (float value)
{
    // A double holds both ends of int exactly; a float would round the upper one to a value an int
    // cannot hold.
    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return juce::String (static_cast<int> (juce::jlimit (lowest, highest, roundHalfToEven (value))));
}

juce::String hertzText (float value)
{
    return integerText (value) + " Hz";
}

// Takes a sign in first place, digits and at most one point: "-.5" and "5." pass, while "1e3", "."
// and an empty text fail.
bool isPlainNumberText (const juce::String& text)
{
    bool seenPoint = false, seenDigit = false;
    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (juce::CharacterFunctions::isDigit (c))
            seenDigit = true;
        else if ((c == '+' || c == '-') && i == 0)
            continue;
        else if (c == '.' && ! seenPoint)
            seenPoint = true;
        else
            return false;
    }
    return seenDigit;
}

// Strips one unit suffix; "khz" turns the number into hertz and reprints it.
std::optional<juce::String> stripUnit (juce::String text)
{
    // A suffix must stand before any shorter one it ends with: if "hz" came before "khz", "2 kHz"
    // would leave "2 k", which is no plain number.
    static const char* const suffixes[] { "db", "ms", "khz", "hz", "sec", "s", "x" };

    if (text.endsWith ("%"))
        return text.dropLastCharacters (1).trim();

    for (auto* suffix : suffixes)
    {
        if (! text.endsWithIgnoreCase (suffix))
            continue;

        auto number = text.dropLastCharacters ((int) std::strlen (suffix)).trim();
        if (juce::String (suffix) != "khz")
            return number;

        // The number before "khz" passes the same check as every other: "1,5 kHz" is unreadable.
        if (! isPlainNumberText (number))
            return std::nullopt;

        // Precision 6 without the fixed flag means six significant digits, so "12.34567 kHz"
        // becomes "12345.7".
        return formatNumber (number.getDoubleValue() * 1000.0, std::ios_base::fmtflags {}, 6);
    }
    return text;
}
} // namespace

std::optional<float> tryParseNumberWithUnit (const juce::String& text)
{
    const auto stripped = stripUnit (text.trim());
    // The check comes before the conversion because getDoubleValue() gives 0 for a text without a
    // number, which would pass for a real zero.
    if (! stripped.has_value() || stripped->isEmpty() || ! isPlainNumberText (*stripped))
        return std::nullopt;

    const auto value = stripped->getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;

    // A long digit string can exceed a float; clamp instead of converting out of range.
    return static_cast<float> (juce::jlimit (-(double) FLT_MAX, (double) FLT_MAX, value));
}

juce::String dbStringFromValue (float value, int)
{
    auto text = formatNumber (finiteForText (value, parameterDescriptor (ParamIds::inGainDb)), std::ios_base::fixed, 2);
    // A small negative gain such as -0.004 prints as "-0.00" at two decimals; its sign is dropped.
    if (text == "-0.00")
        text = "0.00";
    return text + " dB";
}

juce::String msStringFromValue (float value, int)
{
    return integerText (finiteForText (value, parameterDescriptor (ParamIds::releaseMs))) + " ms";
}

juce::String hpfStringFromValue (float value, int)
{
    const auto hertz = finiteForText (value, parameterDescriptor (ParamIds::inputHpf));
    // Uses the same rounding and limit as hpfSnapToLegalValue(), so 9.4 reads "Off" and 9.5 reads
    // "10 Hz".
    return std::round (hertz) < bottomHz ? juce::String ("Off") : hertzText (hertz);
}

juce::String lpfStringFromValue (float value, int)
{
    const auto hertz = finiteForText (value, parameterDescriptor (ParamIds::inputLpf));
    // 20000.4 rounds to 20000 and still shows hertz; 20000.5 rounds to 20001 and reads "Off".
    return std::round (hertz) > topHz ? juce::String ("Off") : hertzText (hertz);
}

juce::String onOffStringFromValue (bool value, int)
{
    return value ? "On" : "Off";
}

float dbValueFromString (const juce::String& text) { return parseNumberWithUnit (text); }
float msValueFromString (const juce::String& text) { return parseNumberWithUnit (text); }

float hpfValueFromString (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return hpfOffValue;
    // Unreadable text needs no branch here: it parses as 0, which is below 10 Hz and so snaps to
    // off.
    return hpfSnapToLegalValue (parseNumberWithUnit (text));
}

float lpfValueFromString (const juce::String& text)
{
    const auto parsed = tryParseNumberWithUnit (text);
    // An unreadable text leaves the filter off rather than at its darkest setting.
    if (text.trim().equalsIgnoreCase ("off") || ! parsed.has_value())
        return lpfOffValue;
    return lpfSnapToLegalValue (*parsed);
}

bool onOffValueFromString (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Any other text, an unreadable one included, means off.
    return trimmed.equalsIgnoreCase ("on") || trimmed.equalsIgnoreCase ("true") || trimmed == "1";
}

float hpfSnapToLegalValue (float value)
{
    // Snapping works on whole hertz: 9.4 turns the filter off, 9.5 becomes 10, and 25000 is held
    // at 20000.
    const auto r = std::round (value);
    if (r < bottomHz)
        return hpfOffValue;
    return juce::jmin (r, topHz);
}

float lpfSnapToLegalValue (float value)
{
    // The mirror of the high-pass: too high a value means off, while one that is too low is held
    // at 10 Hz.
    const auto r = std::round (value);
    if (r > topHz)
        return lpfOffValue;
    return juce::jmax (r, bottomHz);
}

namespace
{
// Linear from 10 Hz to the pivot over the first half, logarithmic from the pivot to 20 kHz.
float frequencyFromPosition (float pivot, float u)
{
    // Both branches give the pivot at u = 0.5, so the curve has no jump. With a pivot of 200, u =
    // 0.25 gives 10 + 190 * 0.5 = 105 Hz, and u = 0.75 gives 200 * 100^0.5 = 2000 Hz.
    if (u <= 0.5f)
        return bottomHz + (pivot - bottomHz) * 2.0f * u;
    return static_cast<float> ((double) pivot * std::pow ((double) topHz / pivot, 2.0 * ((double) u - 0.5)));
}

// The inverse, already scaled to the 98% of travel outside the off zone: each half fills 0.49.
// With a pivot of 200, 2000 Hz gives (0.5 * 0.5 + 0.5) * 0.98 = 0.735. A change to offZone must be
// carried into 0.49 and 0.98 here.
float positionFromFrequency (float pivot, float hertz)
{
    if (hertz <= pivot)
        return (hertz - bottomHz) / juce::jmax (pivot - bottomHz, 0.0001f) * 0.49f;
    return ((std::log (hertz / pivot) / std::log (topHz / pivot)) * 0.5f + 0.5f) * 0.98f;
}
} // namespace

float hpfConvertFrom0to1 (float pivot, float normalised)
{
    const auto v = juce::jlimit (0.0f, 1.0f, normalised);
    if (v < offZone)
        return hpfOffValue;
    // The remaining travel is stretched back to 0 to 1: position 0.755 gives 0.735 / 0.98 = 0.75,
    // which is 2000 Hz for a pivot of 200.
    return frequencyFromPosition (pivot, (v - offZone) / (1.0f - offZone));
}

float hpfConvertTo0to1 (float pivot, float hertz)
{
    const auto f = hpfSnapToLegalValue (hertz);
    if (f <= 0.0f)
        return 0.0f;
    if (f <= pivot)
        return positionFromFrequency (pivot, f) + offZone;
    // At 20 kHz the sum is 0.98 + 0.02, which float rounding could lift above 1.
    return juce::jlimit (offZone, 1.0f, positionFromFrequency (pivot, f) + offZone);
}

float lpfConvertFrom0to1 (float pivot, float normalised)
{
    const auto v = juce::jlimit (0.0f, 1.0f, normalised);
    if (v > 1.0f - offZone)
        return lpfOffValue;
    return frequencyFromPosition (pivot, v / (1.0f - offZone));
}

float lpfConvertTo0to1 (float pivot, float hertz)
{
    const auto f = lpfSnapToLegalValue (hertz);
    if (f >= lpfOffValue)
        return 1.0f;
    if (f <= pivot)
        return positionFromFrequency (pivot, f);
    // Without the upper limit, rounding at 20 kHz could put the position inside the off zone, and
    // it would read back as off.
    return juce::jlimit (0.0f, 1.0f - offZone, positionFromFrequency (pivot, f));
}

float releaseConvertFrom0to1 (float, float, float normalised)
{
    const auto v = juce::jlimit (0.0f, 1.0f, normalised);
    if (v <= 0.5f)
        return 1.0f + 298.0f * v;
    const auto t = 2.0f * (v - 0.5f);
    return 150.0f + 1850.0f * t * t;
}

float releaseConvertTo0to1 (float, float, float milliseconds)
{
    const auto x = juce::jlimit (1.0f, 2000.0f, milliseconds);
    if (x <= 150.0f)
        return (x - 1.0f) / 149.0f * 0.5f;
    // The square root undoes the quadratic half: 612.5 ms gives 0.5 + 0.5 * 0.5 = 0.75.
    return 0.5f + 0.5f * std::sqrt ((x - 150.0f) / 1850.0f);
}

juce::NormalisableRange<float> makeHpfRange()
{
    const auto pivot = hpfPivot;
    return { 0.0f, topHz,
             [pivot] (float, float, float v) { return hpfConvertFrom0to1 (pivot, v); },
             [pivot] (float, float, float f) { return hpfConvertTo0to1 (pivot, f); },
             [] (float, float, float f) { return hpfSnapToLegalValue (f); } };
}

juce::NormalisableRange<float> makeLpfRange()
{
    const auto pivot = lpfPivot;
    return { bottomHz, lpfOffValue,
             [pivot] (float, float, float v) { return lpfConvertFrom0to1 (pivot, v); },
             [pivot] (float, float, float f) { return lpfConvertTo0to1 (pivot, f); },
             [] (float, float, float f) { return lpfSnapToLegalValue (f); } };
}

juce::NormalisableRange<float> makeReleaseRange()
{
    // No snap function is passed, so the range keeps fractions of a millisecond; only the text
    // rounds them.
    return { 1.0f, 2000.0f, releaseConvertFrom0to1, releaseConvertTo0to1 };
}
} // namespace ParameterText

float parseNumberWithUnit (const juce::String& text)
{
    // Unreadable text and a real "0" both give 0; a caller that must tell them apart uses
    // tryParseNumberWithUnit(), as lpfValueFromString() does.
    return ParameterText::tryParseNumberWithUnit (text).value_or (0.0f);
}
