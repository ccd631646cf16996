#pragma once

#include "editor/KavroMeterBar.h"

// Output level in dBFS, lit from the bottom; a rise shows at once, a fall runs 1.3125 dB a tick.
class KavroLEDBar : public KavroMeterBar
{
public:
    explicit KavroLEDBar (const KavroAudioProcessor& processor);

    static constexpr LedThresholds thresholds { -65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f,
                                                -18.0f, -15.0f, -12.0f, -10.0f, -7.0f, -3.0f, -0.5f };
    static constexpr float restDb = -100.0f;
    static constexpr float fallPerTickDb = 1.3125f;

protected:
    float read (const KavroAudioProcessor& processor, int channel) const noexcept override;
    float targetFor (float reading) const noexcept override;
    float follow (float displayed, float target) const noexcept override;
    juce::Colour litColour (int led) const noexcept override;
};
