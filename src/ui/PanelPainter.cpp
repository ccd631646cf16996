/*
 * Builds a panel from back to front inside a clip of its rounded outline: two cached shadows, the
 * gradient body, two shading bands and the border. The order matters because the body is
 * translucent by default and lets the shadows show through. Shadow images come from the shared
 * cache, so repainting at the same size and style blurs nothing again.
 */
#include "ui/PanelPainter.h"

#include "ui/ShadowCache.h"

namespace
{
void drawShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                 juce::Colour colour, int blur, float spread, float offsetY)
{
    // A fully transparent shadow returns before the cache, so no image is made for it.
    if (colour.getAlpha() == 0)
        return;

    const auto width = juce::jmax (1, juce::roundToInt (juce::jmax (bounds.getWidth() + 2.0f * spread, 0.0f)));
    const auto height = juce::jmax (1, juce::roundToInt (juce::jmax (bounds.getHeight() + 2.0f * spread, 0.0f)));
    const auto& image = getCachedShadowImage (width, height, colour, blur, cornerRadius);

    // The image was made with the blur raised to the minimum, so its padding is taken the same way.
    const auto padding = shadowPadding (juce::jmax (minimumShadowBlur, blur));
    // Steps back by the padding so that the shape, not the image's edge, lands on the spread
    // bounds. For bounds at (100, 100) with spread 8, offset 16 and blur 52, the padding is 110
    // and the image goes to (-18, -2), its shape to (92, 108).
    const auto tx = juce::roundToInt (bounds.getX() - spread) - padding;
    const auto ty = juce::roundToInt (bounds.getY() - spread + offsetY) - padding;

    // Only the image's alpha counts: it is filled with the opaque black brush.
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) tx, (float) ty), true);
}

void drawBands (juce::Graphics& g, const PanelStyle& style, juce::Rectangle<float> bounds)
{
    // The bands start 1.5 pixels in on each side, just clear of a border one pixel thick.
    const auto a = juce::jmax (bounds.getWidth() - 3.0f, 0.0f);
    const auto b = juce::jmax (bounds.getHeight() - 3.0f, 0.0f);
    const auto x1 = bounds.getX() + 1.5f;
    const auto y1 = bounds.getY() + 1.5f;
    const auto cx = x1 + a / 2.0f;

    const auto top = juce::jmin (b, 0.46f * bounds.getHeight());
    g.setGradientFill ({ style.highlightColour, cx, y1, style.highlightColour.withAlpha ((juce::uint8) 0), cx, y1 + top, false });
    g.fillRect (x1, y1, a, top);

    const auto bottom = juce::jmin (b, 0.52f * bounds.getHeight());
    // Measured up from the lower edge. At height 200 the top band covers 1.5 to 93.5 and this one
    // 94.5 to 198.5.
    const auto yb = y1 + b - bottom;
    g.setGradientFill ({ style.shadeColour.withAlpha ((juce::uint8) 0), cx, yb, style.shadeColour, cx, yb + bottom, false });
    g.fillRect (x1, yb, a, bottom);
}
} // namespace

void drawPanel (juce::Graphics& g, const PanelStyle& style, juce::Rectangle<float> bounds)
{
    const auto radius = style.cornerRadius;
    const juce::Graphics::ScopedSaveState saved (g);

    juce::Path outline;
    outline.addRoundedRectangle (bounds, radius);
    // Must precede the shadows, which reach past the outline, and the bands, which are
    // square-cornered. The saved state restores the caller's clip on return.
    g.reduceClipRegion (outline);

    drawShadow (g, bounds, radius, style.shadowColour, style.shadowBlur, style.shadowSpread, style.shadowOffsetY);
    drawShadow (g, bounds, radius, style.ambientShadowColour, style.ambientShadowBlur,
                style.ambientShadowSpread, style.ambientShadowOffsetY);

    g.setGradientFill ({ style.fillTop, bounds.getX(), bounds.getY(),
                         style.fillBottom, bounds.getX(), bounds.getBottom(), false });
    g.fillRoundedRectangle (bounds, radius);

    drawBands (g, style, bounds);

    g.setColour (style.borderColour);
    // The half-pixel inset keeps a one-pixel stroke wholly inside the clip, which would otherwise
    // cut off its outer half.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                            juce::jmax (bounds.getWidth() - 1.0f, 0.0f), juce::jmax (bounds.getHeight() - 1.0f, 0.0f),
                            radius, style.borderThickness);
}
