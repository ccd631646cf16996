#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>

namespace qorRescale
{
// Fills the seam between two rounded buttons that touch, so that they read as one joined
// control. It lies behind the buttons, with their parent's bounds at the origin.
class JoinedUnderlay : public juce::Component
{
public:
    std::array<std::pair<juce::Component*, juce::Component*>, 3> pairs {};
    juce::Colour colour;

    void paint (juce::Graphics&) override;
};
} // namespace qorRescale
