#include "KavroAudioProcessor.h"
#include "stateformat/ParameterIds.h"
#include "ParameterText.h"

namespace
{
using namespace ParameterText;
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

std::unique_ptr<juce::AudioParameterFloat> decibels (const char* id, const char* name,
                                                     float minimum, float maximum)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 0 }, name, juce::NormalisableRange<float> { minimum, maximum, 0.01f, 1.0f }, 0.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB")
            .withStringFromValueFunction (dbStringFromValue)
            .withValueFromStringFunction (dbValueFromString));
}

std::unique_ptr<juce::AudioParameterBool> onOff (const char* id, const char* name)
{
    return std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { id, 0 }, name, false,
        juce::AudioParameterBoolAttributes().withStringFromValueFunction (onOffStringFromValue)
            .withValueFromStringFunction (onOffValueFromString));
}

std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const char* name,
                                                    juce::StringArray texts, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 0 }, name, texts, defaultIndex);
}

std::unique_ptr<juce::AudioParameterFloat> filter (const char* id, const char* name,
                                                   juce::NormalisableRange<float> range, float defaultValue,
                                                   juce::String (*toText) (float, int),
                                                   float (*fromText) (const juce::String&))
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, range, defaultValue,
        juce::AudioParameterFloatAttributes().withLabel ("Hz")
            .withStringFromValueFunction (toText)
            .withValueFromStringFunction (fromText));
}

std::unique_ptr<juce::AudioProcessorParameterGroup> group (const char* id, const char* name)
{
    return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, "/");
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout KavroAudioProcessor::createParameterLayout()
{
    using namespace ParamIds;

    auto general = group ("general", "General");
    general->addChild (decibels (inGainDb, "Input", -30.0f, 30.0f),
                       decibels (outGainDb, "Output", -30.0f, 30.0f),
                       onOff (bypassOn, "Bypass"));

    auto mainLimiter = group ("mainLimiter", "Main Limiter");
    mainLimiter->addChild (decibels (clampCeilDb, "Clamp", -30.0f, 0.0f),
                           std::make_unique<juce::AudioParameterFloat> (
                               juce::ParameterID { releaseMs, 0 }, "Release", makeReleaseRange(), 150.0f,
                               juce::AudioParameterFloatAttributes().withLabel ("ms")
                                   .withStringFromValueFunction (msStringFromValue)
                                   .withValueFromStringFunction (msValueFromString)));

    auto advanced = group ("advanced", "Advanced");
    advanced->addChild (filter (inputHpf, "HPF", makeHpfRange(), hpfOffValue, hpfStringFromValue, hpfValueFromString),
                        filter (inputLpf, "LPF", makeLpfRange(), lpfOffValue, lpfStringFromValue, lpfValueFromString),
                        choice (safeLimiterMode, "Limiter Mode", { "Off", "Safe", "Aggro" }, 1),
                        choice (clampLinkMode, "Channel Mode (ignored in mono)", { "Stereo", "Dual Mono" }, 0));

    auto character = group ("character", "Character");
    character->addChild (onOff (warm, "Warm"),
                         onOff (clara, "Clara"),
                         choice (mode, "Mode", { "Modern", "Vintage" }, 0),
                         onOff (trafo, "Trafo"),
                         onOff (tube, "Tube"),
                         onOff (grit, "Grit"),
                         onOff (fx, "FX"));

    Layout layout;
    layout.add (std::move (general), std::move (mainLimiter), std::move (advanced), std::move (character));
    return layout;
}
