#include "ParameterListEditor.h"
#include "processor/KavroAudioProcessor.h"

juce::AudioProcessorEditor* KavroAudioProcessor::createEditor()
{
    return new ParameterListEditor (*this);
}
