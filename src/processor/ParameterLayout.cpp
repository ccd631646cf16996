/*
 * Builds the parameter layout from two tables: each entry of parameterGroups becomes a group, and
 * the descriptors that carry its index become the parameters inside. A descriptor's kind picks the
 * range, the unit label and the pair of text functions. Each parameter is wrapped in a
 * FiniteParameter before its group takes it.
 */
#include "KavroAudioProcessor.h"
#include "FiniteParameter.h"
#include "stateformat/ParameterTable.h"
#include "ParameterText.h"

namespace
{
using namespace ParameterText;

juce::AudioParameterFloatAttributes floatAttributes (const char* label, juce::String (*toText) (float, int),
                                                     float (*fromText) (const juce::String&))
{
    return juce::AudioParameterFloatAttributes().withLabel (label)
        .withStringFromValueFunction (toText)
        .withValueFromStringFunction (fromText);
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const ParamDescriptor& d, juce::NormalisableRange<float> range,
                                                      juce::AudioParameterFloatAttributes attributes)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { d.id, d.versionHint }, d.name, range,
                                                        d.defaultValue, attributes);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamDescriptor& d)
{
    const juce::ParameterID id { d.id, d.versionHint };
    switch (d.kind)
    {
        case ParamKind::decibels:
            // The step of 0.01 matches the two decimals dbStringFromValue() prints, and a skew of
            // 1 keeps the travel linear.
            return makeFloat (d, { d.minimum, d.maximum, 0.01f, 1.0f }, floatAttributes ("dB", dbStringFromValue, dbValueFromString));
        case ParamKind::milliseconds:
            // This range and the two filter ranges below bring their own ends, so changing a
            // descriptor's minimum or maximum alone does not move them.
            return makeFloat (d, makeReleaseRange(), floatAttributes ("ms", msStringFromValue, msValueFromString));
        case ParamKind::highPass:
            return makeFloat (d, makeHpfRange(), floatAttributes ("Hz", hpfStringFromValue, hpfValueFromString));
        case ParamKind::lowPass:
            return makeFloat (d, makeLpfRange(), floatAttributes ("Hz", lpfStringFromValue, lpfValueFromString));
        case ParamKind::onOff:
            return std::make_unique<juce::AudioParameterBool> (
                id, d.name, d.defaultValue > 0.5f,
                juce::AudioParameterBoolAttributes().withStringFromValueFunction (onOffStringFromValue)
                    .withValueFromStringFunction (onOffValueFromString));
        case ParamKind::choice:
            // The choices are one text split at "|", and the default is an index into them:
            // "A|B|C" with default 1 starts at B.
            return std::make_unique<juce::AudioParameterChoice> (id, d.name, juce::StringArray::fromTokens (d.choices, "|", {}),
                                                                 (int) d.defaultValue);
    }
    // Each case returns, so only a kind the switch does not list gets here; a new ParamKind needs
    // a case of its own.
    jassertfalse;
    return nullptr;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout KavroAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int g = 0; g < (int) parameterGroups.size(); ++g)
    {
        auto group = std::make_unique<juce::AudioProcessorParameterGroup> (parameterGroups[(size_t) g].id,
                                                                          parameterGroups[(size_t) g].name, "/");
        // Parameters keep the table's order within their group.
        for (const auto& descriptor : parameterTable)
            if (descriptor.group == g)
                group->addChild (std::make_unique<FiniteParameter> (makeParameter (descriptor)));
        layout.add (std::move (group));
    }
    return layout;
}
