#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A small floating entry field over a fader's value label. Return commits the typed text;
// Escape, the loss of focus or a click anywhere outside cancels. Either closes it once: it fades
// out, calls onClosed and deletes itself.
class InlineInputCapsule : public juce::Component,
                           public juce::Timer
{
public:
    enum State
    {
        fadingIn = 0,
        shown = 1,
        closing = 2
    };

    InlineInputCapsule();
    ~InlineInputCapsule() override;

    std::function<void (const juce::String&)> onCommit;
    std::function<void()> onCancel;
    std::function<void()> onClosed;

    static constexpr int capsuleWidth = 64, capsuleHeight = 32;
    static constexpr juce::uint32 fadeInMs = 50, fadeOutMs = 50;
    static constexpr int timerIntervalMs = 16;
    static constexpr float fontHeight = 26.0f;

    // Adds the capsule to the parent, centred on the anchor, and fades it in with the focus in its field.
    void begin (juce::Component& parent, juce::Rectangle<int> anchor, juce::Colour textColour);

    void commit();
    void cancel();

    void mouseDown (const juce::MouseEvent& e) override;   // also every click elsewhere, as a global listener
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    State getState() const noexcept { return state; }
    juce::TextEditor& getEditor() noexcept { return editor; }

private:
    void setUpEditor (juce::Colour textColour);
    void startClosing();
    void setFadeAlpha (float alpha);

    juce::TextEditor editor;
    State state = shown;
    juce::uint32 startMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineInputCapsule)
};
