/*
 * Supplies the readings, limits and colour for a gain-reduction meter, whose drawing and timing
 * come from the base class.
 */
#include "editor/KavroGRBar.h"

#include "processor/KavroAudioProcessor.h"
#include "ui/Palette.h"

#include <cmath>

KavroGRBar::KavroGRBar (const KavroAudioProcessor& p) : KavroMeterBar (p, thresholds, restDb, true) {}

float KavroGRBar::read (const KavroAudioProcessor& p, int channel) const noexcept
{
    return p.getGainReductionDb (channel);
}

float KavroGRBar::targetFor (float reading) const noexcept
{
    // NaN and both infinities count as no reduction; a finite -72 is held at -60.
    return std::isfinite (reading) ? juce::jlimit (deepestDb, restDb, reading) : restDb;
}

float KavroGRBar::follow (float displayed, float target) const noexcept
{
    // From -6 with target -2 the result is -5.4; with target -9 it is -9 at once.
    return displayed + recoveryPerTickDb < target ? displayed + recoveryPerTickDb : target;
}

juce::Colour KavroGRBar::litColour (int) const noexcept
{
    return Palette::accent;
}
