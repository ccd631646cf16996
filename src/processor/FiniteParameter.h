#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One of JUCE's parameters behind a guard: a value that is not finite (NaN or an infinity, from a
// host or a damaged automation lane) is ignored and the parameter keeps its last value. JUCE's
// classes would store it, and from there it would reach the audio, the texts and the saved state.
// Their setValue is private, so the guard holds the parameter rather than deriving from it.
class FiniteParameter final : public juce::RangedAudioParameter,
                              private juce::AudioProcessorParameter::Listener
{
public:
    explicit FiniteParameter (std::unique_ptr<juce::RangedAudioParameter> parameterToGuard);
    ~FiniteParameter() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    juce::StringArray getAllValueStrings() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    // The JUCE parameter behind the guard, whose class tells the parameter's kind.
    const juce::RangedAudioParameter& guardedParameter() const noexcept { return *guarded; }

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    std::unique_ptr<juce::RangedAudioParameter> guarded;
    juce::NormalisableRange<float> range;
};
