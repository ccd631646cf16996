/*
 * Looks up embedded PNG images and TrueType fonts by resource name and checks that their bytes are
 * what the interface expects. Images are read twice, first as raw header bytes and then through
 * JUCE's decoder, so a wrong header and undecodable pixel data are told apart. The two knob images
 * are also scanned for the position of their pointer mark. Fonts are loaded as typefaces and
 * compared by size, family and style.
 */
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// Joins four bytes, most significant first, as PNG stores its integers. The bytes are read as
// unsigned because plain char may be signed, and 0xC6 would then spread its sign over the higher
// bytes. Width 2758 is stored as 00 00 0A C6, which gives 10 * 256 + 198. Four readable bytes are
// required.
std::uint32_t bigEndian (const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*> (p);
    return (std::uint32_t) b[0] << 24 | (std::uint32_t) b[1] << 16 | (std::uint32_t) b[2] << 8 | b[3];
}
} // namespace

TEST (EmbeddedImages, ArePngsOfTheExpectedSizeIn8BitRgba)
{
    struct Row { const char* name; int width, height; };
    const Row rows[] {
        { "KAVRO_GRID_png", 2758, 1758 },       { "KAVRO_BG_png", 1600, 960 },
        { "KAVRO_BG_GRIT_png", 1600, 960 },     { "KAVRO_KNOB_WHITE_png", 192, 192 },
        { "KAVRO_SLIDER_PINK_png", 144, 80 },   { "KAVRO_SLIDER_WHITE_png", 80, 80 },
        { "ZAFT_KNOB_WHITE_png", 128, 128 },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        int size = 0;
        const auto* data = EmbeddedResources::findResource (r.name, size);
        ASSERT_NE (data, nullptr);
        // The 8-byte signature and the 25-byte IHDR chunk fill the first 33 bytes, so this keeps
        // the fixed offsets below, up to 25, inside the data.
        ASSERT_GT (size, 33);
        ASSERT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
        ASSERT_EQ (std::memcmp (data + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndian (data + 16), (std::uint32_t) r.width);
        EXPECT_EQ (bigEndian (data + 20), (std::uint32_t) r.height);
        EXPECT_EQ ((int) (unsigned char) data[24], 8) << "bit depth";
        EXPECT_EQ ((int) (unsigned char) data[25], 6) << "colour type RGBA";

        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (image.getWidth(), r.width);
        EXPECT_EQ (image.getHeight(), r.height);
    }
}

TEST (EmbeddedImages, KnobIndicatorPointsStraightUp)
{
    for (const char* name : { "KAVRO_KNOB_WHITE_png", "ZAFT_KNOB_WHITE_png" })
    {
        SCOPED_TRACE (name);
        int size = 0;
        const auto* data = EmbeddedResources::findResource (name, size);
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        const auto w = image.getWidth();

        // The indicator is the darkest or most saturated mark; it sits on the vertical axis, above the centre.
        auto markiness = [&] (int x, int y)
        {
            const auto c = image.getPixelAt (x, y);
            // Pixels with alpha below 200 score 0, so soft edges and shadows can't win. Opaque
            // white also scores 0, while black and a fully bright, pure red each score 1.
            return c.getAlpha() < 200 ? 0.0f : c.getSaturation() + (1.0f - c.getBrightness());
        };
        int bestX = 0, bestY = 0;
        float best = -1.0f;
        // The width bounds both axes, as the knob images are square. The strict comparison keeps
        // the first of equal scores, so the topmost row of the mark wins.
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x)
                if (markiness (x, y) > best)
                    best = markiness (x, y), bestX = x, bestY = y;

        // For the 192-pixel knob this allows x from 90 to 102 and y below 64; y grows downwards.
        EXPECT_NEAR (bestX, w / 2, w / 32);
        EXPECT_LT (bestY, w / 3);
    }
}

TEST (EmbeddedFonts, EachLoadsAsATypefaceWithItsFace)
{
    struct Row { const char* name; int bytes; const char* family; const char* style; };
    const Row rows[] {
        { "MontserratMedium_ttf", 330872, "Montserrat", "Medium" },
        { "MontserratBold_ttf", 335788, "Montserrat", "Bold" },
        { "MontserratLight_ttf", 330888, "Montserrat", "Light" },
        { "JostBlack_ttf", 61692, "Jost", "Black" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        int size = 0;
        const auto* data = EmbeddedResources::findResource (r.name, size);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (size, r.bytes);
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), r.family);
        EXPECT_EQ (typeface->getStyle(), r.style);
    }
}
