#pragma once

#include "ui/DeferredInlineEditors.h"
#include "ui/InlineInputCapsule.h"
#include "ui/SliderValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The fader and knob of the editor: a precise drag (Shift for fine), a timed readout of the
// value while it is worked, its own value texts, and typing a value in place after a
// double-click. With a value label (the faders) the label cross-fades from its caption to the
// value and back; without one (the knobs) the slider paints the value over itself.
class InteractiveSlider : public juce::Slider,
                          public juce::Timer
{
public:
    class InlineEditLabel;

    InteractiveSlider();
    ~InteractiveSlider() override;

    juce::Label* valueLabel = nullptr;   // not owned, and must outlive the slider; null selects the painted readout
    juce::String valueLabelRestText;
    int decimalPlaces = 2;
    bool integerDisplay = false;
    juce::String valueFontName { "Jost" };
    float valueFontHeight = 26.0f;
    int valueFontStyle = juce::Font::bold;
    bool showValueOverlay = true;

    static constexpr int normalDragPixels = 500, fineDragPixels = 4000;
    static constexpr int labelTimerMs = 16, overlayFadeTimerMs = 33;
    static constexpr int overlayHoldMs = 2500;
    static constexpr juce::uint32 overlayFadeMs = 500;
    static constexpr juce::uint32 captionFadeOutMs = 100, valueFadeInMs = 50, valueHoldMs = 2500,
                                  valueFadeOutMs = 100, captionFadeInMs = 50;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void timerCallback() override;

    // Shows the value fully at once (and keeps it until the owner's timing fades it).
    void showValueNow();
    // Starts the label's readout cycle: the caption fades out, the value in.
    void startValueLabelCycle();
    // Closes any open entry at once, calling none of its callbacks.
    void closeInlineEditors();

    // Applies a typed text as the user's change, inside a drag gesture for the host.
    void applyEnteredText (const juce::String& text);

    // The font of the painted readout and of the in-place entry, by family name, height and style.
    static juce::Font valueFont (const juce::String& familyName, float height, int styleFlags);

    int getLabelPhase() const noexcept { return labelPhase; }
    float getOverlayAlpha() const noexcept { return overlayAlpha; }
    bool isInlineEditActive() const noexcept { return inlineEditActive; }
    InlineInputCapsule* getCapsule() const noexcept { return capsule.getComponent(); }

private:
    SliderValueText::Format textFormat() const;
    juce::Colour textColour() const;
    void updateDragSensitivity (const juce::MouseEvent& e);
    void enterLabelPhase (int phase);
    void labelTimerStep();
    void overlayTimerStep();
    void setLabelAlpha (float alpha);
    void showLabelText (const juce::String& text, float alpha);
    void showRestText (float alpha);
    void openCapsule();
    void openLabelEntry();
    void finishLabelEntry (InlineEditLabel& label);

    float overlayAlpha = 0.0f;
    bool overlayFading = false;
    juce::uint32 overlayFadeStartMs = 0;
    int labelPhase = 0;
    juce::uint32 labelPhaseStartMs = 0;
    bool mouseReleased = false;
    bool inlineEditActive = false;
    juce::Component::SafePointer<InlineInputCapsule> capsule;
    QorUI::DeferredInlineEditors deferredEditors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
