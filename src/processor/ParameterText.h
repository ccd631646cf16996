#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <optional>

// Range mappings and the texts of the float and switch parameters, in both directions.
namespace ParameterText
{
// The shared text-to-number step: a number with at most one unit suffix.
// Returns nothing when the text does not hold a usable number.
std::optional<float> tryParseNumberWithUnit (const juce::String& text);

juce::String dbStringFromValue (float value, int maximumLength);
juce::String msStringFromValue (float value, int maximumLength);
juce::String hpfStringFromValue (float value, int maximumLength);
juce::String lpfStringFromValue (float value, int maximumLength);
juce::String onOffStringFromValue (bool value, int maximumLength);

float dbValueFromString (const juce::String& text);
float msValueFromString (const juce::String& text);
float hpfValueFromString (const juce::String& text);
float lpfValueFromString (const juce::String& text);
bool onOffValueFromString (const juce::String& text);

float hpfSnapToLegalValue (float value);
float lpfSnapToLegalValue (float value);
float hpfConvertFrom0to1 (float pivot, float normalised);
float hpfConvertTo0to1 (float pivot, float hertz);
float lpfConvertFrom0to1 (float pivot, float normalised);
float lpfConvertTo0to1 (float pivot, float hertz);
float releaseConvertFrom0to1 (float start, float end, float normalised);
float releaseConvertTo0to1 (float start, float end, float milliseconds);

juce::NormalisableRange<float> makeHpfRange();
juce::NormalisableRange<float> makeLpfRange();
juce::NormalisableRange<float> makeReleaseRange();
} // namespace ParameterText

float parseNumberWithUnit (const juce::String& text);
