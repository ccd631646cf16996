/*
 * Fills or outlines a rectangle, using the simplest JUCE call that gives the wanted shape. A path
 * is built for fills with only some corners rounded and for every rounded outline; without
 * rounding both functions draw a plain rectangle.
 */
#include "ui/RoundedCorners.h"

namespace
{
juce::Path cornerPath (juce::Rectangle<float> area, const RoundedCorners& corners)
{
    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              corners.radius, corners.radius,
                              corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight);
    return path;
}
} // namespace

void fillRoundedCorners (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area, const RoundedCorners& corners)
{
    g.setColour (colour);

    if (corners.radius <= 0.0f || ! corners.any())
        g.fillRect (area);
    else if (corners.all())
        g.fillRoundedRectangle (area, corners.radius);
    else
        g.fillPath (cornerPath (area, corners));
}

void strokeRoundedCorners (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area,
                           const RoundedCorners& corners, float thickness)
{
    g.setColour (colour);

    // The path's stroke is centred on the edge, so a thickness of 2 reaches one pixel outside the
    // area, while drawRect stays inside it.
    if (corners.radius > 0.0f && corners.any())
        g.strokePath (cornerPath (area, corners),
                      juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    else
        g.drawRect (area, thickness);
}
