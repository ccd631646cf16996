/*
 * Converts slider values to text and typed text back to values, with an OFF state for the two
 * filter roles. The role comes from a property on the component and is passed in through Format,
 * so the conversions themselves keep no state. Text that can't be read gives back the current
 * value.
 */
#include "ui/SliderValueText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace SliderValueText
{
namespace
{
constexpr double filterLowest = 10.0, filterHighest = 20000.0;
// Both OFF values lie outside the 10 to 20000 range, so no frequency can be mistaken for them.
constexpr double highPassOff = 0.0, lowPassOff = 20001.0;

bool isNegativeZeroText (const juce::String& text)
{
    // Matches "-0" and "-0.00" but not "-0.05"; the length test leaves out a lone minus.
    return text.startsWithChar ('-') && text.substring (1).containsOnly ("0.") && text.length() > 1;
}
} // namespace

Role roleOf (const juce::Component& slider)
{
    const auto param = slider.getProperties().getWithDefault ("filterParam", {}).toString();

    if (param == "inputHpf")
        return Role::highPass;
    if (param == "inputLpf")
        return Role::lowPass;
    return Role::plain;
}

juce::String fromValue (double value, const Format& format)
{
    // OFF is judged on the rounded value: a high-pass at 9.4 shows OFF, at 9.6 it shows 10.
    const auto rounded = std::round (value);

    if ((format.role == Role::highPass && rounded < filterLowest) || (format.role == Role::lowPass && rounded > filterHighest))
        return "OFF";

    // juce::String (double, 0) would print every digit, so no decimals means the rounded integer.
    auto text = format.integerDisplay || format.decimalPlaces <= 0 ? juce::String ((juce::int64) rounded)
                                                                    : juce::String (value, format.decimalPlaces);
    // With one decimal, -0.04 prints as "-0.0" and is returned as "0.0".
    return isNegativeZeroText (text) ? text.substring (1) : text;
}

std::optional<double> parseNumber (const juce::String& text)
{
    auto body = text;

    if (body.startsWithChar ('+') || body.startsWithChar ('-'))
        body = body.substring (1);

    // One separator at most, point or comma, and it is always the decimal mark: "1,5" is 1.5,
    // "1,234" is 1.234, and "1,234.5" is refused.
    const auto points = body.length() - body.removeCharacters (".").length();
    const auto commas = body.length() - body.removeCharacters (",").length();

    if (body.isEmpty() || ! body.containsOnly ("0123456789.,") || points + commas > 1)
        return std::nullopt;

    // Parsed by hand, never through the C locale: a host's decimal comma must not change it.
    const auto digits = body.replaceCharacter (',', '.').toStdString();
    double number = 0.0;
    const auto [end, error] = std::from_chars (digits.data(), digits.data() + digits.size(), number);

    // Catches what the character test lets through, such as a lone "." or a number too large for a
    // double.
    if (error != std::errc() || end != digits.data() + digits.size() || ! std::isfinite (number))
        return std::nullopt;

    return text.startsWithChar ('-') ? -number : number;
}

double roundToDecimals (double value, int decimals)
{
    const auto scale = std::pow (10.0, juce::jmax (decimals, 0));
    return std::round (value * scale) / scale;
}

double toValue (const juce::String& text, double currentValue, double minimum, double maximum, const Format& format)
{
    const auto trimmed = text.trim();

    // For a plain slider "off" falls through, fails to parse and so leaves the value as it was.
    if (trimmed.equalsIgnoreCase ("off"))
    {
        if (format.role == Role::highPass)
            return highPassOff;
        if (format.role == Role::lowPass)
            return lowPassOff;
    }

    const auto number = parseNumber (trimmed);

    if (! number)
        return currentValue;

    switch (format.role)
    {
        case Role::highPass:
            // Typed numbers are compared before rounding, so 9.6 means off here; 12.4 becomes 12
            // and 30000 becomes 20000. The filter roles use these fixed limits, not minimum and
            // maximum.
            return *number < filterLowest ? highPassOff : juce::jlimit (filterLowest, filterHighest, std::round (*number));
        case Role::lowPass:
            return *number > filterHighest ? lowPassOff : juce::jlimit (filterLowest, filterHighest, std::round (*number));
        case Role::plain:
            break;
    }

    const auto decimals = format.integerDisplay ? 0 : format.decimalPlaces;
    // Rounds first and limits second, so rounding can't push the result out of range. The inner
    // jmax keeps the upper limit from falling below the lower one, which jlimit requires.
    return juce::jlimit (minimum, juce::jmax (minimum, maximum), roundToDecimals (*number, decimals));
}
} // namespace SliderValueText
