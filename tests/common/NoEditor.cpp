// For test programs built without the UI library: the processor answers without an editor.
#include "processor/KavroAudioProcessor.h"

juce::AudioProcessorEditor* KavroAudioProcessor::createEditor()
{
    return nullptr;
}
