/*
 * Wraps the main editor in a Surface and shows the host the pair as one editor. A size the Surface
 * asks for becomes setSize(), which comes back through resized() as the Surface's new bounds.
 * Control queries go straight to the inner editor.
 */
#include "rescale/Editor.h"

namespace qorRescale
{
Editor::Editor (juce::AudioProcessor& audioProcessor, std::unique_ptr<juce::AudioProcessorEditor> inner,
                const juce::String& appName, const juce::Font& font, Surface::Screen screen)
    : juce::AudioProcessorEditor (audioProcessor),
      surface (std::move (inner), appName, font, [this] (int width, int height) { setSize (width, height); },
               std::move (screen))
{
    surface.detectByOwnSize = audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    addAndMakeVisible (surface);
    // Requests the size of the saved step, or of a smaller one that fits, and has nothing to save.
    surface.setScalePercent (surface.getCommittedPercent(), false);
    startTimer (200);
}

Editor::~Editor()
{
    stopTimer();
}

juce::AudioProcessorEditor& Editor::getInnerEditor() const
{
    // The cast holds because the constructor accepts the content only as an AudioProcessorEditor.
    return *static_cast<juce::AudioProcessorEditor*> (surface.getContent());
}

void Editor::resized()
{
    surface.setBounds (getLocalBounds());
}

void Editor::setControlHighlight (ParameterControlHighlightInfo info)
{
    getInnerEditor().setControlHighlight (info);
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    return getInnerEditor().getControlParameterIndex (component);
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    return getInnerEditor().supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
}

// Hosts hand their context to the editor they hold; the main editor asks for it.
void Editor::timerCallback()
{
    // Polled with the Surface's host context, so a context set late still arrives.
    getInnerEditor().setHostContext (getHostContext());
}
} // namespace qorRescale
