#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kavro::test::editor
{
// A top-level window without a display: its peer records every area asked to be repainted and
// reports itself focused, so that a component inside is showing and can hold the keyboard focus.
class RecordingWindow : public juce::Component
{
public:
    explicit RecordingWindow (juce::Component& content);
    ~RecordingWindow() override;

    // A left click at a point of the window, through the peer as the windowing system sends it.
    void click (juce::Point<float> position);

    // The areas asked to be repainted since the last call, in window pixels.
    std::vector<juce::Rectangle<int>> takeRepaints();

private:
    class Peer;
    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindow) override;

    Peer* peer = nullptr;
    juce::int64 eventTime = 0;
};
} // namespace kavro::test::editor
