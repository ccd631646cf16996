/*
 * Decides whether two parameter values count as the same setting, by rounding both to the
 * parameter's resolution and comparing the results. Normalised values are converted to real units
 * first, since the resolution is defined in those.
 */
#include "ChangeCompare.h"
#include "RoundHalfToEven.h"
#include "stateformat/ParameterTable.h"

#include <cmath>

namespace
{
bool isId (juce::StringRef id, const char* name) noexcept
{
    // Compares the characters in place, without building a juce::String, which could allocate.
    return id.text.compare (juce::CharPointer_UTF8 (name)) == 0;
}

bool isSteppedParameter (juce::StringRef id) noexcept
{
    for (const auto& descriptor : parameterTable)
        if (isId (id, descriptor.id))
            return descriptor.isStepped();
    return false;
}
} // namespace

double quantiseForCompare (juce::StringRef paramId, double realValue) noexcept
{
    // 9.4 rounds to 9 and counts as off, while 9.5 rounds to 10 and stays a frequency.
    if (isId (paramId, ParamIds::inputHpf))
        return std::round (realValue) < 10.0 ? static_cast<double> (hpfOffValue) : roundHalfToEven (realValue);

    if (isId (paramId, ParamIds::inputLpf))
        return std::round (realValue) > 20000.0 ? static_cast<double> (lpfOffValue) : roundHalfToEven (realValue);

    if (isSteppedParameter (paramId))
        return roundHalfToEven (realValue);

    // 1.226 and 1.234 both become 1.23 and match; 1.234 and 1.236 fall on either side of a
    // rounding edge and differ.
    return roundHalfToEven (realValue * 100.0) / 100.0;
}

bool valuesEquivalent (const juce::AudioProcessorValueTreeState& apvts, juce::StringRef paramId,
                       float normalisedA, float normalisedB) noexcept
{
    auto* parameter = apvts.getParameter (paramId);
    if (parameter == nullptr)
        return normalisedA == normalisedB;

    return quantiseForCompare (paramId, parameter->convertFrom0to1 (normalisedA))
        == quantiseForCompare (paramId, parameter->convertFrom0to1 (normalisedB));
}
