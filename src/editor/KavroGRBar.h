#pragma once

#include "editor/KavroMeterBar.h"

// Gain reduction in dB, lit from the top; a deeper reduction shows at once, it recedes
// 0.6 dB a tick.
class KavroGRBar : public KavroMeterBar
{
public:
    explicit KavroGRBar (const KavroAudioProcessor& processor);

    static constexpr LedThresholds thresholds { -0.5f, -1.0f, -2.0f, -3.0f, -4.0f, -5.0f, -6.0f, -8.0f,
                                                -10.0f, -12.0f, -14.0f, -16.0f, -18.0f, -20.0f, -24.0f };
    static constexpr float restDb = 0.0f;
    static constexpr float deepestDb = -60.0f;
    static constexpr float recoveryPerTickDb = 0.6f;

protected:
    float read (const KavroAudioProcessor& processor, int channel) const noexcept override;
    float targetFor (float reading) const noexcept override;
    float follow (float displayed, float target) const noexcept override;
    juce::Colour litColour (int led) const noexcept override;
};
