#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The value texts of InteractiveSlider: what a value shows, and what a typed text means.
namespace SliderValueText
{
// The filter knobs have an off position beyond each end of their 10..20000 Hz range.
enum class Role
{
    plain,
    highPass,   // "filterParam" "inputHpf": off is 0
    lowPass     // "filterParam" "inputLpf": off is 20001
};

Role roleOf (const juce::Component& slider);

struct Format
{
    Role role = Role::plain;
    bool integerDisplay = false;
    int decimalPlaces = 2;
};

juce::String fromValue (double value, const Format& format);

// The value a typed text asks for, between minimum and maximum (the maximum taken as at least the minimum); the
// current value for a text that is empty or not a number of the accepted form.
double toValue (const juce::String& text, double currentValue, double minimum, double maximum, const Format& format);

// Digits with at most one leading sign and at most one decimal mark, a point or a comma.
std::optional<double> parseNumber (const juce::String& text);

// Rounds to the given decimals, halves away from zero.
double roundToDecimals (double value, int decimals);
} // namespace SliderValueText
