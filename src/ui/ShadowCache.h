#pragma once

#include <juce_graphics/juce_graphics.h>

// Blurred rounded-rectangle shapes for panel shadows, made once per size and shadow and kept
// for the life of the process. The shape (width x height, the colour's alpha) sits in the
// image at (shadowPadding (blur), shadowPadding (blur)). Message thread only.
const juce::Image& getCachedShadowImage (int width, int height, juce::Colour colour, int blur, float cornerRadius);

// The smallest blur a shadow is made with.
constexpr int minimumShadowBlur = 2;

// Space around the shape in a shadow image, on every side, for a blur already raised to the minimum.
constexpr int shadowPadding (int blur) noexcept { return 2 * blur + 6; }

// How many shadow images have been made so far.
int getShadowCacheEntryCount();
