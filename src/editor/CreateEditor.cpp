#include "editor/KavroAudioProcessorEditor.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/Editor.h"
#include "ui/EmbeddedTypefaces.h"

// The rescale shell around the main editor, shown at the user's saved scale.
juce::AudioProcessorEditor* KavroAudioProcessor::createEditor()
{
    return new qorRescale::Editor (*this, std::make_unique<KavroAudioProcessorEditor> (*this), "Kavro",
                                   montserratFont (18.0f));
}
