#pragma once

#include <juce_graphics/juce_graphics.h>

// The look of a raised dark panel. The defaults are the info panel's and the dialogs'.
struct PanelStyle
{
    juce::Colour shadowColour { 0x7a000000u };
    int shadowBlur = 52;
    float shadowSpread = 8.0f;
    float shadowOffsetY = 16.0f;

    juce::Colour ambientShadowColour { 0x3b000000u };
    int ambientShadowBlur = 32;
    float ambientShadowSpread = 4.0f;
    float ambientShadowOffsetY = 5.0f;

    juce::Colour fillTop { 0xde0f0f12u };
    juce::Colour fillBottom { 0xd1030305u };
    juce::Colour borderColour { 0x33ffffffu };
    juce::Colour highlightColour { 0x1affffffu };
    juce::Colour shadeColour { 0x3d000000u };

    float cornerRadius = 12.0f;
    float borderThickness = 1.0f;
};
