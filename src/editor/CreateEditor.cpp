#include "processor/KavroAudioProcessor.h"

juce::AudioProcessorEditor* KavroAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
