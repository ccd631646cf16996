/*
 * Creates the processor for JUCE's wrapper, which owns the returned object.
 */
#include "KavroAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KavroAudioProcessor();
}
