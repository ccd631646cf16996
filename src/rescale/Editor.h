#pragma once

#include "rescale/Surface.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qorRescale
{
// The editor the host holds: the Surface with the main editor inside, sized to the scale step.
// The wrapper's questions about controls go on to the main editor.
class Editor : public juce::AudioProcessorEditor,
               private juce::Timer
{
public:
    Editor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor> inner,
            const juce::String& appName, const juce::Font& font, Surface::Screen screen = Surface::desktopScreen());
    ~Editor() override;

    void resized() override;
    void setControlHighlight (ParameterControlHighlightInfo) override;
    int getControlParameterIndex (juce::Component&) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;

    Surface& getSurface() noexcept { return surface; }
    juce::AudioProcessorEditor& getInnerEditor() const;

private:
    void timerCallback() override;

    Surface surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace qorRescale
