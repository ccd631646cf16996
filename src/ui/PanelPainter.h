#pragma once

#include "ui/PanelStyle.h"

// Paints a raised panel inside its rounded outline: two soft shadows that show through the
// translucent body, the gradient body, a light band at the top, a dark band at the bottom and
// a thin border.
void drawPanel (juce::Graphics& g, const PanelStyle& style, juce::Rectangle<float> bounds);
