/*
 * Checks the drawing of panels from the blur up: the stack blur, the cache of blurred shadow
 * images, drawPanel, which takes its shadows from that cache, and the component that paints a
 * default panel. The cache is reached through free functions and keeps its entries from one test
 * to the next, so the tests compare the entry count before and after a call and never expect a
 * fixed total. A test that expects new entries therefore needs a size and shadow that nothing has
 * asked for before.
 */
#include "common/ui/UiHarness.h"
#include "ui/InfoPanel.h"
#include "ui/PanelPainter.h"
#include "ui/ShadowCache.h"
#include "ui/StackBlur.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

const juce::Colour shadow { 0x7a000000u };

// The image starts out transparent and the panel fills it to the edges, so a pixel's alpha shows
// just what drawPanel put there.
juce::Image paintPanel (const PanelStyle& style, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    drawPanel (g, style, { 0.0f, 0.0f, (float) width, (float) height });
    return image;
}

// Clears just the alpha of both shadow colours; the rest of the style stays at its defaults, so a
// difference from a default panel comes from the shadows.
PanelStyle withoutShadows()
{
    PanelStyle style;
    style.shadowColour = style.shadowColour.withAlpha ((juce::uint8) 0);
    style.ambientShadowColour = style.ambientShadowColour.withAlpha ((juce::uint8) 0);
    return style;
}

//==============================================================================
TEST (ShadowCache, SameSizeAndShadowShareOneImage)
{
    const auto& first = getCachedShadowImage (210, 97, shadow, 52, 12.0f);
    const auto entries = getShadowCacheEntryCount();
    const auto& second = getCachedShadowImage (210, 97, shadow, 52, 12.0f);

    // Equal addresses show that the second call returned the cached image itself, not an equal
    // copy.
    EXPECT_EQ (&first, &second);
    EXPECT_EQ (getShadowCacheEntryCount(), entries);
}

TEST (ShadowCache, EveryKeyFieldMakesItsOwnImage)
{
    // The entry that the variants differ from, each in a single field. It has to be cached first,
    // or a variant wrongly sharing its key would still add an entry.
    getCachedShadowImage (211, 97, shadow, 52, 12.0f);

    struct Variant { const char* name; int width, height; juce::Colour colour; int blur; float radius; };
    const Variant variants[] = {
        { "width", 212, 97, shadow, 52, 12.0f },
        { "height", 211, 98, shadow, 52, 12.0f },
        { "alpha only", 211, 97, shadow.withAlpha ((juce::uint8) 0x7b), 52, 12.0f },
        { "colour only", 211, 97, juce::Colour (0x7a010000u), 52, 12.0f },
        { "blur", 211, 97, shadow, 53, 12.0f },
        { "radius by a hundredth", 211, 97, shadow, 52, 12.01f },
    };

    for (const auto& v : variants)
    {
        const auto entries = getShadowCacheEntryCount();
        getCachedShadowImage (v.width, v.height, v.colour, v.blur, v.radius);
        EXPECT_EQ (getShadowCacheEntryCount(), entries + 1) << v.name;
    }

    const auto entries = getShadowCacheEntryCount();
    // The radius enters the key in hundredths: 12.001 becomes 1200 like 12.0, while 12.01 above
    // becomes 1201.
    getCachedShadowImage (211, 97, shadow, 52, 12.001f);
    EXPECT_EQ (getShadowCacheEntryCount(), entries) << "radii equal to a hundredth share the key";
}

TEST (ShadowCache, RaisesTinySizesAndBlursToTheirMinimum)
{
    const auto& narrow = getCachedShadowImage (0, 20, shadow, 10, 4.0f);
    // A width of 0 or less counts as 1, and the padding adds 4 x blur + 12 to each dimension, so
    // this is 53 px wide.
    EXPECT_EQ (narrow.getWidth(), 1 + 4 * 10 + 12);
    EXPECT_EQ (narrow.getHeight(), 20 + 4 * 10 + 12);
    EXPECT_EQ (&narrow, &getCachedShadowImage (-5, 20, shadow, 10, 4.0f));

    const auto& unblurred = getCachedShadowImage (30, 30, shadow, 0, 4.0f);
    // Blurs below 2 are raised to 2, so 0 and 2 share one image, 30 + 8 + 12 = 50 px wide.
    EXPECT_EQ (&unblurred, &getCachedShadowImage (30, 30, shadow, 2, 4.0f));
    EXPECT_EQ (unblurred.getWidth(), 30 + 4 * 2 + 12);
}

TEST (ShadowCache, HoldsTheBlurredShapeCentredInItsPadding)
{
    const auto& image = getCachedShadowImage (60, 40, shadow, 8, 6.0f);
    const auto pad = shadowPadding (8);

    EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0) << "the padding leaves room for the blur";
    EXPECT_NEAR (pixelAt (image, pad + 30, pad + 20).getAlpha(), 0x7a, 1) << "the inside keeps the colour's alpha";
    const auto edge = pixelAt (image, pad, pad + 20).getAlpha();
    // On the outline the blur should leave about half of the inner alpha of 122; the bounds allow
    // 31 to 90.
    EXPECT_GT (edge, 0x7a / 4);
    EXPECT_LT (edge, 0x7a * 3 / 4) << "the edge is soft";
    // Compares the first pixel outside the shape on either side: pad - 1 on the left and, as the
    // shape is 60 wide, pad + 60 on the right.
    EXPECT_EQ (pixelAt (image, pad - 1, pad + 20).getAlpha(), pixelAt (image, pad + 60, pad + 20).getAlpha())
        << "left and right edges blur alike";
}

// Averaging equal pixels must give the same pixel, so a rounding error in the blur's division at
// some radius would show as a changed colour. The 9 x 5 image is smaller than most of the radii,
// which also tests how the blur treats pixels beyond the edges.
TEST (StackBlur, KeepsAUniformImageExactForEveryRadius)
{
    for (int radius = 1; radius <= 254; ++radius)
    {
        juce::Image image (juce::Image::ARGB, 9, 5, false);
        image.clear (image.getBounds(), juce::Colour (0xc8b4643cu));
        const auto before = image.createCopy();
        applyStackBlur (image, radius);
        ASSERT_TRUE (samePixels (image, before)) << "radius " << radius;
    }
}

//==============================================================================
TEST (DrawPanel, MakesNoShadowImageForATransparentShadow)
{
    const auto entries = getShadowCacheEntryCount();
    paintPanel (withoutShadows(), 123, 45);
    EXPECT_EQ (getShadowCacheEntryCount(), entries);

    paintPanel (PanelStyle {}, 123, 45);
    EXPECT_EQ (getShadowCacheEntryCount(), entries + 2) << "a shadow and an ambient shadow";
    paintPanel (PanelStyle {}, 123, 45);
    EXPECT_EQ (getShadowCacheEntryCount(), entries + 2) << "a second panel of the size reuses them";
}

TEST (DrawPanel, StaysInsideItsRoundedOutline)
{
    const auto image = paintPanel (PanelStyle {}, 200, 120);
    keepSnapshot (image, "panel-default");

    // The point (2, 2) is inside the bounds but still outside the rounded corner, while (12, 12)
    // below is within the panel.
    for (auto corner : { juce::Point<int> { 0, 0 }, { 199, 0 }, { 0, 119 }, { 199, 119 }, { 2, 2 } })
        EXPECT_EQ (pixelAt (image, corner.x, corner.y).getAlpha(), 0) << corner.toString();

    EXPECT_GT (pixelAt (image, 100, 60).getAlpha(), 0xc0);
    EXPECT_GT (pixelAt (image, 12, 12).getAlpha(), 0);
}

TEST (DrawPanel, ShadowShowsOnlyThroughTheTranslucentBody)
{
    // The same panel with and without shadows, so a higher alpha inside the body can come from the
    // shadow beneath it alone.
    const auto withShadow = paintPanel (PanelStyle {}, 200, 120);
    const auto plain = paintPanel (withoutShadows(), 200, 120);

    EXPECT_GT (withShadow.getPixelAt (100, 100).getAlpha(), plain.getPixelAt (100, 100).getAlpha())
        << "the shadow darkens the body from below";
}

TEST (DrawPanel, LightAtTheTopDarkAtTheBottomWithABorder)
{
    const auto image = paintPanel (withoutShadows(), 200, 120);
    const auto top = pixelAt (image, 100, 4);
    const auto bottom = pixelAt (image, 100, 115);
    const auto border = pixelAt (image, 100, 0);

    EXPECT_GT (top.getBrightness(), bottom.getBrightness());
    EXPECT_GT (border.getBrightness(), top.getBrightness()) << "the border line is the lightest";
}

TEST (DrawPanel, ThinPanelsShareOneBandRow)
{
    // On a 4 px panel both bands are 1 px high and lie in the same place, between the margins.
    PanelStyle style = withoutShadows();
    style.cornerRadius = 0.0f;
    // With fill, border and shadows transparent, what is left to see is the highlight and the
    // shade band.
    style.fillTop = style.fillBottom = style.borderColour = juce::Colours::transparentBlack;
    style.highlightColour = juce::Colours::white;
    style.shadeColour = juce::Colours::black;

    const auto image = paintPanel (style, 20, 4);
    // Rows 0 and 3 are the margins and stay empty; the bands meet in row 1.
    EXPECT_EQ (pixelAt (image, 10, 0).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 10, 3).getAlpha(), 0);
    EXPECT_GT (pixelAt (image, 10, 1).getAlpha(), 0);
}

TEST (InfoPanel, PaintsTheDefaultPanel)
{
    InfoPanel panel;
    panel.setSize (240, 288);
    // The component must match a direct drawPanel call over its whole bounds, pixel for pixel, so
    // it adds nothing to the default style.
    EXPECT_TRUE (samePixels (snapshot (panel), paintPanel (PanelStyle {}, 240, 288)));
}
} // namespace
