#pragma once

#include "editor/MapLevelToLeds.h"
#include "ui/QorUiTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KavroAudioProcessor;

// Two columns (left, right) of fifteen LEDs that follow one of the processor's meter values on
// every tick of the shared ticker, fall back to rest once audio stops, and repaint only when an
// LED changed visibly. The level and gain-reduction meters differ in what they read, how the
// shown value moves and which way the LEDs light.
class KavroMeterBar : public juce::Component,
                      public QorUiTicker::Client
{
public:
    ~KavroMeterBar() override;

    void tick() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    float getDisplayedDb (int channel) const noexcept { return displayedDb[(size_t) channel]; }
    const LedLevels& getLedLevels (int channel) const noexcept { return ledLevels[(size_t) channel]; }
    const juce::Rectangle<float>& getLedBounds (int channel, int led) const noexcept { return ledBounds[(size_t) channel][(size_t) led]; }

    // Ticks without a new audio block after which the meter shows silence.
    static constexpr int silentAfterTicks = 5;

protected:
    KavroMeterBar (const KavroAudioProcessor& processor, const LedThresholds& thresholds, float restDb, bool downward);

    virtual float read (const KavroAudioProcessor& processor, int channel) const noexcept = 0;
    // The value to move towards, from a reading that may be anything.
    virtual float targetFor (float reading) const noexcept = 0;
    // The next shown value on the way to the target.
    virtual float follow (float displayed, float target) const noexcept = 0;
    virtual juce::Colour litColour (int led) const noexcept = 0;

private:
    bool isSilent() noexcept;

    const KavroAudioProcessor* processor;
    const LedThresholds thresholds;
    const float restDb;
    const bool downward;
    std::array<float, 2> displayedDb;
    std::array<LedLevels, 2> ledLevels {};
    std::array<std::array<juce::Rectangle<float>, numMeterLeds>, 2> ledBounds {};
    const juce::Colour unlitColour { juce::Colour::fromString ("FF2D2D2D") };
    int lastBlockCount;
    int staleTicks = 0;
};
