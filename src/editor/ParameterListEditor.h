#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A plain editor until Kavro's own arrives: one row per parameter (name and control). It
// registers no listener with the processor or its parameters; a timer reads the values instead.
// JUCE's wrappers notify those listeners from the audio thread when a host automates, so a
// window that added and removed listeners as it opened and closed would change a list that the
// audio thread may be walking.
class ParameterListEditor : public juce::AudioProcessorEditor,
                            private juce::Timer
{
public:
    explicit ParameterListEditor (juce::AudioProcessor&);
    ~ParameterListEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class Row;

    void timerCallback() override;

    juce::OwnedArray<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterListEditor)
};
