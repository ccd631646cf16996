#include "FiniteParameter.h"

#include <cmath>

namespace
{
juce::AudioProcessorParameterWithIDAttributes attributesOf (const juce::RangedAudioParameter& p)
{
    return juce::AudioProcessorParameterWithIDAttributes().withLabel (p.label)
        .withCategory (p.getCategory())
        .withMeta (p.isMetaParameter())
        .withAutomatable (p.isAutomatable())
        .withInverted (p.isOrientationInverted());
}

// The guarded range, except that a normalised value that is not finite stands for the value the
// parameter keeps: JUCE's control attachments convert the raw value a host sent through it.
juce::NormalisableRange<float> keepingRange (const juce::RangedAudioParameter& guarded)
{
    const auto& inner = guarded.getNormalisableRange();
    juce::NormalisableRange<float> range {
        inner.start, inner.end,
        [&guarded] (float, float, float v)
        {
            return std::isfinite (v) ? guarded.getNormalisableRange().convertFrom0to1 (v)
                                     : guarded.convertFrom0to1 (guarded.getValue());
        },
        [&guarded] (float, float, float x) { return guarded.getNormalisableRange().convertTo0to1 (x); },
        [&guarded] (float, float, float x) { return guarded.getNormalisableRange().snapToLegalValue (x); }
    };
    range.interval = inner.interval;
    return range;
}
} // namespace

FiniteParameter::FiniteParameter (std::unique_ptr<juce::RangedAudioParameter> parameterToGuard)
    : juce::RangedAudioParameter (juce::ParameterID { parameterToGuard->paramID, parameterToGuard->getVersionHint() },
                                  parameterToGuard->name, attributesOf (*parameterToGuard)),
      guarded (std::move (parameterToGuard)),
      range (keepingRange (*guarded))
{
    addListener (this);
}

FiniteParameter::~FiniteParameter()
{
    removeListener (this);
}

// JUCE tells the listeners the raw value after setValue has ignored it, and clamps an infinity
// into the range before the range above could see it: registered first, this listener is told
// last and then tells every listener the value the parameter kept.
void FiniteParameter::parameterValueChanged (int, float newValue)
{
    if (! std::isfinite (newValue))
        sendValueChangedMessageToListeners (getValue());
}

float FiniteParameter::getValue() const { return guarded->getValue(); }

void FiniteParameter::setValue (float newValue)
{
    if (std::isfinite (newValue))
        guarded->setValue (newValue);
}

float FiniteParameter::getDefaultValue() const { return guarded->getDefaultValue(); }
int FiniteParameter::getNumSteps() const { return guarded->getNumSteps(); }
bool FiniteParameter::isDiscrete() const { return guarded->isDiscrete(); }
bool FiniteParameter::isBoolean() const { return guarded->isBoolean(); }

juce::String FiniteParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return guarded->getText (std::isfinite (normalisedValue) ? normalisedValue : getValue(), maximumStringLength);
}

float FiniteParameter::getValueForText (const juce::String& text) const { return guarded->getValueForText (text); }
juce::StringArray FiniteParameter::getAllValueStrings() const { return guarded->getAllValueStrings(); }
const juce::NormalisableRange<float>& FiniteParameter::getNormalisableRange() const { return range; }
