/*
 * Describes a rectangle whose corners share one radius and are switched on singly, and declares
 * the functions that fill and outline it. By default all four corners are rounded; any() and all()
 * let the drawing pick simpler calls.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// An outline with a chosen set of rounded corners.
struct RoundedCorners
{
    float radius = 12.0f;
    bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;

    bool any() const noexcept { return topLeft || topRight || bottomLeft || bottomRight; }
    bool all() const noexcept { return topLeft && topRight && bottomLeft && bottomRight; }
};

void fillRoundedCorners (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area, const RoundedCorners& corners);
void strokeRoundedCorners (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area,
                           const RoundedCorners& corners, float thickness);
