#include "ParameterListEditor.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/Editor.h"
#include "ui/EmbeddedTypefaces.h"

// The rescale shell around the editor proper; until that exists a plain parameter list stands
// in, in the editor's 800 x 480 design size, so hosts keep their controls.
juce::AudioProcessorEditor* KavroAudioProcessor::createEditor()
{
    auto inner = std::make_unique<ParameterListEditor> (*this);
    inner->setSize (800, 480);
    return new qorRescale::Editor (*this, std::move (inner), "Kavro", montserratFont (18.0f));
}
