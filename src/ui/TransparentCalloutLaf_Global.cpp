/*
 * Leaves the call-out background unpainted through an empty override, where the inherited drawing
 * would otherwise run, and reports no border.
 */
#include "ui/TransparentCalloutLaf_Global.h"

void TransparentCalloutLaf_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                                             juce::Image&)
{
}

int TransparentCalloutLaf_Global::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}
