#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace kavro::test::editor
{
// What the host hears from one parameter: value changes and gesture edges, in order.
class HostEar : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostEar (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostEar() override { parameter.removeListener (this); }

    std::vector<std::string> events;

private:
    void parameterValueChanged (int, float) override
    {
        if (events.empty() || events.back() != "value")
            events.emplace_back ("value");
    }

    void parameterGestureChanged (int, bool starting) override { events.emplace_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
};
} // namespace kavro::test::editor
