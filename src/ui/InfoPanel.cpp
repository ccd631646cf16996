/*
 * Paints the default panel style across the component's whole bounds.
 */
#include "ui/InfoPanel.h"

#include "ui/PanelPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    drawPanel (g, PanelStyle {}, getLocalBounds().toFloat());
}
