/*
 * Supplies the readings, limits and zone colours for an output level meter, whose drawing and
 * timing come from the base class.
 */
#include "editor/KavroLEDBar.h"

#include "processor/KavroAudioProcessor.h"
#include "ui/Palette.h"

#include <cmath>

KavroLEDBar::KavroLEDBar (const KavroAudioProcessor& p) : KavroMeterBar (p, thresholds, restDb, false) {}

float KavroLEDBar::read (const KavroAudioProcessor& p, int channel) const noexcept
{
    return p.getOutputLevelDb (channel);
}

float KavroLEDBar::targetFor (float reading) const noexcept
{
    // Only NaN needs its own case: minus infinity clamps to -100 and plus infinity to 6.
    return std::isnan (reading) ? restDb : juce::jlimit (restDb, 6.0f, reading);
}

float KavroLEDBar::follow (float displayed, float target) const noexcept
{
    // From -10 with target -40 the result is -11.3125; a target within one step is taken exactly,
    // so the fall cannot overshoot.
    return displayed - fallPerTickDb > target ? displayed - fallPerTickDb : target;
}

juce::Colour KavroLEDBar::litColour (int led) const noexcept
{
    // Index 10 is the -12 dB LED and 13 the -3 dB one, which leaves the clip colour to the top LED
    // alone.
    return led <= 10 ? Palette::ledNormal : led <= 13 ? Palette::ledHot : Palette::ledClip;
}
