#pragma once

#include <juce_graphics/juce_graphics.h>

// Mario Klingemann's Stack Blur, in place: every row, then every column, on every channel of
// the image's pixels as stored (premultiplied for ARGB). The radius is limited to 1..254.
void applyStackBlur (juce::Image& image, int radius);
