// Draws the editor's artwork into PNG files: the background and its grit variant, the two knob
// images (indicator straight up at angle 0), the two fader thumbs and the layout grid.
// Everything is drawn at twice the editor's 800 x 480 design size.
//
// Usage: kavro_artwork <output folder> <font folder>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <iostream>

namespace
{
namespace colours
{
const juce::Colour buttonFace { 0xff2d2d2d };
const juce::Colour textDim { 0xff6d6e71 };
const juce::Colour cream { 0xfff2f0e9 };
const juce::Colour menuFace { 0xff383838 };
const juce::Colour accent { 0xffea7993 };
const juce::Colour textMuted { 0xff8e8e8e };
} // namespace colours

// Only background() applies this scale; the knobs, the thumbs and the grid are drawn directly in
// pixels.
constexpr float artScale = 2.0f;

// jost draws the logo, montserratBold the captions and the footer. main stops unless both are
// loaded, so the drawing functions do not check for null.
struct Fonts
{
    juce::Typeface::Ptr jost, montserratBold;
};

// Gives null when the file cannot be read, which main reports as a missing font.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// The kerning is a share of the height, added between letters: 0.22 at height 9 spreads them by
// about 2 units.
juce::Font font (const juce::Typeface::Ptr& typeface, float height, float kerning = 0.0f)
{
    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (kerning);
}

// Leaves its colour and font set in g, so whatever is drawn next has to set its own.
void caption (juce::Graphics& g, const Fonts& fonts, const juce::String& text, juce::Rectangle<float> area,
              juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (font (fonts.montserratBold, 9.0f, 0.22f));
    g.drawText (text, area, juce::Justification::centred, false);
}

// Soft shadow made of stacked translucent shapes; cheap and free of banding at these sizes.
void softShadow (juce::Graphics& g, const juce::Path& shape, float spread, float alpha, juce::Point<float> offset = {})
{
    constexpr int steps = 8;
    // Runs from the widest copy to the narrowest: with spread 6 the first grows by 6 and the last
    // by 0.75. All eight overlap in the middle and fewer towards the rim, which makes the soft
    // edge. Overlapping layers do not simply add up: alpha 0.5 ends at 1 - (1 - 0.0625)^8, about
    // 0.40.
    for (int i = steps; i > 0; --i)
    {
        const auto grow = spread * (float) i / steps;
        juce::Path p (shape);
        const auto b = p.getBounds();
        // Scaling about the centre moves each side of the bounds out by grow: a width of 264 with
        // grow 6 becomes 276. The offset comes after the scaling, so it is not enlarged. The
        // divisions need a shape with a width and height above zero.
        p.applyTransform (juce::AffineTransform::scale ((b.getWidth() + 2 * grow) / b.getWidth(),
                                                        (b.getHeight() + 2 * grow) / b.getHeight(),
                                                        b.getCentreX(), b.getCentreY())
                              .translated (offset));
        g.setColour (juce::Colours::black.withAlpha (alpha / steps));
        g.fillPath (p);
    }
}

// The fixed seed replays the same specks on each run. Adding or removing a random call in the loop
// shifts every speck after it.
void speckle (juce::Graphics& g, juce::Rectangle<float> area, int count, juce::Colour light, juce::Colour dark, juce::int64 seed)
{
    juce::Random random (seed);
    for (int i = 0; i < count; ++i)
    {
        // This is the speck's top left corner, so a speck can reach slightly past the right and
        // bottom edges of the area.
        const auto x = area.getX() + random.nextFloat() * area.getWidth();
        const auto y = area.getY() + random.nextFloat() * area.getHeight();
        // About one speck in twelve may grow to 1.7 units; the others stay below 1.0.
        const auto size = 0.5f + random.nextFloat() * (random.nextInt (12) == 0 ? 1.2f : 0.5f);
        g.setColour ((random.nextBool() ? light : dark).withMultipliedAlpha (0.25f + 0.75f * random.nextFloat()));
        g.fillEllipse (x, y, size, size);
    }
}

// ---- background -------------------------------------------------------------------------

const juce::Rectangle<float> faderCard { 24.0f, 80.0f, 264.0f, 376.0f };
const float faderCentres[] { 80.0f, 160.0f, 240.0f }; // slider centre plus the thumb's 3 px offset
// The fader travel, 296 units long. The slot, the ticks and the 0 dB marks are all placed from
// these two values.
constexpr float faderTop = 116.0f, faderBottom = 412.0f;

void drawBase (juce::Graphics& g, bool grit)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff222222), 0.0f, juce::Colour (0xff151515), 480.0f));
    g.fillRect (0.0f, 0.0f, 800.0f, 480.0f);

    // A radial glow whose centre lies 40 units below the canvas, with a radius of 520 - 160 = 360.
    // Its full strength is therefore never seen: straight above the centre, the bottom edge is
    // 40/360 of the way out, so 0.16 has already faded to about 0.14.
    juce::ColourGradient glow (colours::accent.withAlpha (grit ? 0.16f : 0.05f), 520.0f, 520.0f,
                               colours::accent.withAlpha (0.0f), 520.0f, 160.0f, true);
    g.setGradientFill (glow);
    g.fillRect (0.0f, 64.0f, 800.0f, 416.0f);

    g.setColour (juce::Colour (0xff191919));
    g.fillRect (0.0f, 0.0f, 800.0f, 64.0f);
    g.setColour (colours::menuFace);
    // Half a unit is exactly one pixel at double scale.
    g.fillRect (0.0f, 63.5f, 800.0f, 0.5f);

    // The area starts below the header, which stays smooth. The card, wells and panel are painted
    // later and cover the specks beneath them.
    if (grit)
        speckle (g, { 0.0f, 64.0f, 800.0f, 416.0f }, 26000, colours::cream.withAlpha (0.10f), juce::Colours::black.withAlpha (0.35f), 7);
}

void drawLogo (juce::Graphics& g, const Fonts& fonts)
{
    g.setColour (colours::cream);
    g.setFont (font (fonts.jost, 28.0f, 0.06f));
    g.drawText ("KAVRO", juce::Rectangle<float> (32.0f, 10.0f, 128.0f, 32.0f), juce::Justification::centred, false);
    // The bar shares its centre with the logo text: 80 + 16 and 32 + 64 both give 96.
    g.setColour (colours::accent);
    g.fillRoundedRectangle (80.0f, 44.0f, 32.0f, 3.0f, 1.5f);
}

void drawFaderCard (juce::Graphics& g, bool grit)
{
    juce::Path card;
    card.addRoundedRectangle (faderCard, 16.0f);
    // The shadow goes first, so that the card hides all but its rim. With spread 6 and offset 3 it
    // shows 9 units below the card, 6 at the sides and 3 above.
    softShadow (g, card, 6.0f, 0.5f, { 0.0f, 3.0f });

    if (grit)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2b2a2b), faderCard.getY(),
                                                           juce::Colour (0xff1f1e1f), faderCard.getBottom()));
        g.fillPath (card);
        // The clip keeps the specks inside the rounded corners. It must be lifted before the
        // outline is drawn, or the outer half of the stroke would be cut off. restoreState also
        // brings back the earlier fill, so the outline colour is set after it.
        g.saveState();
        g.reduceClipRegion (card);
        speckle (g, faderCard, 9000, colours::accent.withAlpha (0.22f), juce::Colours::black.withAlpha (0.5f), 11);
        g.restoreState();
        g.setColour (colours::accent.withAlpha (0.55f));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfff5f3ed), faderCard.getY(),
                                                           juce::Colour (0xffe7e3d9), faderCard.getBottom()));
        g.fillPath (card);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
    }
    // Uses the colour that the branch above set last.
    g.strokePath (card, juce::PathStrokeType (0.75f));

    const auto slot = grit ? juce::Colour (0xff101010) : juce::Colour (0xffd2cdc1);
    const auto tick = grit ? colours::textDim : juce::Colour (0xffb9b3a6);
    for (int i = 0; i < 3; ++i)
    {
        const auto x = faderCentres[i];
        g.setColour (slot);
        g.fillRoundedRectangle (x - 2.5f, faderTop - 6.0f, 5.0f, faderBottom - faderTop - 8.0f, 2.5f);

        for (int t = 0; t <= 12; ++t)
        {
            // Ticks count upwards from the bottom: t = 0 lies at 412, t = 12 at 116, about 24.7
            // units apart. Only t = 0 falls below the limit of 392 and is skipped; t = 1 lies at
            // about 387.
            const auto y = faderBottom - (faderBottom - faderTop) * (float) t / 12.0f;
            if (y > faderBottom - 20.0f)
                continue; // the caption sits there
            const auto major = t % 3 == 0;
            g.setColour (tick);
            // The outer ends line up at 26 units from the centre, or 14 on the middle fader, and
            // major ticks grow inwards towards the slot. On the right the length is therefore
            // subtracted from the start.
            g.fillRect (x - (i == 1 ? 14.0f : 26.0f), y - 0.5f, major ? 8.0f : 5.0f, 1.0f);
            g.fillRect (x + (i == 1 ? 14.0f : 26.0f) - (major ? 8.0f : 5.0f), y - 0.5f, major ? 8.0f : 5.0f, 1.0f);
        }
    }

    // 0 dB: the middle of the gain faders, the top of the clamp.
    g.setColour (colours::accent);
    // The middle is (116 + 412) / 2 = 264, the height of tick t = 6. Each mark starts 4 units
    // outside the ticks, so it stands out beside them.
    for (auto x : { faderCentres[0], faderCentres[2] })
        g.fillRoundedRectangle (x - 30.0f, (faderTop + faderBottom) * 0.5f - 1.0f, 10.0f, 2.0f, 1.0f);
    // The height of tick t = 12, the top one.
    g.fillRoundedRectangle (faderCentres[1] - 18.0f, faderTop - 1.0f, 10.0f, 2.0f, 1.0f);
}

void drawReleaseWell (juce::Graphics& g, const Fonts& fonts, bool grit)
{
    const juce::Point<float> centre { 360.0f, 176.0f };
    juce::Path well;
    well.addEllipse (juce::Rectangle<float> (104.0f, 104.0f).withCentre (centre));
    g.setColour (juce::Colour (0xff121212));
    g.fillPath (well);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.strokePath (well, juce::PathStrokeType (1.0f));

    // Angles run clockwise from straight up, so the dots go from 216 degrees round to 504, which
    // is 144. The sweep is 288 degrees in steps of 14.4, and i = 10 lands on 360, the top, where
    // the accent dot sits.
    const auto start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
    for (int i = 0; i <= 20; ++i)
    {
        const auto angle = start + (end - start) * (float) i / 20.0f;
        const auto major = i % 5 == 0;
        const auto p = centre.getPointOnCircumference (48.0f, angle);
        g.setColour (i == 10 ? colours::accent : (grit ? colours::textMuted : colours::textDim));
        const auto r = major ? 1.3f : 0.7f;
        g.fillEllipse (p.x - r, p.y - r, 2 * r, 2 * r);
    }
    caption (g, fonts, "RELEASE", { 312.0f, 96.0f, 96.0f, 12.0f }, colours::textMuted);
}

void drawCharacterPanel (juce::Graphics& g, const Fonts& fonts, bool grit)
{
    juce::Path panel;
    panel.addRoundedRectangle (416.0f, 118.0f, 160.0f, 148.0f, 18.0f);
    g.setColour (grit ? juce::Colour (0xff1a1a1a) : juce::Colour (0xff1b1b1b));
    g.fillPath (panel);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.strokePath (panel, juce::PathStrokeType (1.0f));
    caption (g, fonts, "CHARACTER", { 416.0f, 96.0f, 160.0f, 12.0f }, colours::textMuted);
}

void drawMeterWells (juce::Graphics& g, const Fonts& fonts)
{
    for (auto x : { 612.0f, 692.0f })
    {
        juce::Path well;
        well.addRoundedRectangle (x, 124.0f, 56.0f, 280.0f, 10.0f);
        g.setColour (juce::Colour (0xff111111));
        g.fillPath (well);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.strokePath (well, juce::PathStrokeType (1.0f));
    }
    // The scale lies in the gap between the wells, from 668 to 692, with 6 units free on either
    // side. Its nine lines are 33.5 units apart.
    for (int i = 0; i <= 8; ++i)
    {
        const auto y = 132.0f + (400.0f - 132.0f) * (float) i / 8.0f;
        g.setColour (i == 0 ? colours::accent : colours::menuFace);
        g.fillRect (674.0f, y - 0.5f, 12.0f, 1.0f);
    }
    caption (g, fonts, "GR", { 612.0f, 96.0f, 56.0f, 12.0f }, colours::textMuted);
    caption (g, fonts, "LEVEL", { 692.0f, 96.0f, 56.0f, 12.0f }, colours::textMuted);
}

void drawFooter (juce::Graphics& g, const Fonts& fonts)
{
    g.setColour (colours::menuFace);
    g.fillRect (312.0f, 448.0f, 436.0f, 0.5f);
    g.setColour (colours::textDim);
    g.setFont (font (fonts.montserratBold, 8.0f, 0.3f));
    // The escaped bytes are UTF-8, so the text has to pass through CharPointer_UTF8. The spaces
    // after them matter too: a hex escape swallows any hex digit that follows directly, such as
    // the C of CLAMP.
    g.drawText (juce::String (juce::CharPointer_UTF8 ("COLOUR  \xc2\xb7  CLAMP  \xc2\xb7  SAFETY LIMITER")), juce::Rectangle<float> (312.0f, 452.0f, 300.0f, 14.0f),
                juce::Justification::centredLeft, false);
    g.drawText ("QORVANE", juce::Rectangle<float> (648.0f, 452.0f, 100.0f, 14.0f), juce::Justification::centredRight, false);
}

juce::Image background (const Fonts& fonts, bool grit)
{
    // The size is the design size times artScale, written out, so the two have to change together.
    juce::Image image (juce::Image::ARGB, 1600, 960, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (artScale));
    // drawBase fills the whole canvas and so has to come first; the other parts paint over it.
    drawBase (g, grit);
    drawLogo (g, fonts);
    drawFaderCard (g, grit);
    drawReleaseWell (g, fonts, grit);
    drawCharacterPanel (g, fonts, grit);
    drawMeterWells (g, fonts);
    drawFooter (g, fonts);
    return image;
}

// ---- knobs, thumbs, grid ----------------------------------------------------------------

// A light knob lit from straight above its axis, so it looks right at any angle.
juce::Image knob (int size, juce::Colour indicator)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = (float) size;
    const auto c = s * 0.5f;
    // The disc leaves 0.08 of the size free on each side, enough for the shadow's spread of 0.06.
    // At 192 pixels that is 15.4 against 11.5.
    const auto body = juce::Rectangle<float> (s * 0.84f, s * 0.84f).withCentre ({ c, c });

    juce::Path disc;
    disc.addEllipse (body);
    // No offset here: a shifted shadow would turn with the knob.
    softShadow (g, disc, s * 0.06f, 0.6f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, c, c, juce::Colour (0xffdcd8ce), c, body.getY(), true));
    g.fillPath (disc);
    g.setColour (juce::Colour (0xffc9c4b8));
    g.strokePath (disc, juce::PathStrokeType (s * 0.01f));

    const auto face = body.reduced (s * 0.09f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffbfaf6), c, c, juce::Colour (0xffeeebe3), c, face.getY(), true));
    g.fillEllipse (face);
    g.setColour (juce::Colours::black.withAlpha (0.08f));
    g.drawEllipse (face, s * 0.008f);

    juce::Path line;
    // The line starts 0.07 of the size inside the disc. Its round cap reaches back by half the
    // stroke, 0.021, and still stays within the edge.
    line.startNewSubPath (c, body.getY() + s * 0.07f);
    line.lineTo (c, body.getY() + s * 0.24f);
    g.setColour (indicator);
    g.strokePath (line, juce::PathStrokeType (s * 0.042f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

juce::Image thumb (int width, int height, juce::Colour top, juce::Colour bottom, juce::Colour line)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto margin = (float) height * 0.12f;
    // The vertical margin is 1.1 times the base margin because the shadow needs exactly that below
    // the body: 0.8 spread plus 0.3 offset. At height 80 both come to 10.56 pixels.
    const auto body = juce::Rectangle<float> ((float) width, (float) height).reduced (margin, margin * 1.1f);
    const auto radius = body.getHeight() * 0.24f;

    juce::Path shape;
    shape.addRoundedRectangle (body, radius);
    softShadow (g, shape, margin * 0.8f, 0.55f, { 0.0f, margin * 0.3f });

    g.setGradientFill (juce::ColourGradient::vertical (top, body.getY(), bottom, body.getBottom()));
    g.fillPath (shape);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.strokePath (shape, juce::PathStrokeType (1.5f));

    g.setColour (line);
    // The floor of 2 pixels takes over for thumbs less than 40 pixels high; at 80 the line is 4
    // high.
    const auto lineHeight = juce::jmax (2.0f, (float) height * 0.05f);
    // The line ends 0.22 of the body height short of each side, so it adapts to the thumb's width:
    // about 99 pixels on the 144 wide thumb and 35 on the 80 wide one.
    g.fillRoundedRectangle (body.reduced (body.getHeight() * 0.22f, 0.0f).withSizeKeepingCentre (body.getWidth() - body.getHeight() * 0.44f, lineHeight),
                            lineHeight * 0.5f);
    return image;
}

juce::Image grid()
{
    juce::Image image (juce::Image::ARGB, 2758, 1758, true);
    juce::Graphics g (image);
    for (int x = 0; x < image.getWidth(); x += 24)
    {
        // Every fifth line, at multiples of 120, is brighter.
        g.setColour (colours::cream.withAlpha (x % 120 == 0 ? 0.16f : 0.05f));
        g.fillRect (x, 0, 1, image.getHeight());
    }
    for (int y = 0; y < image.getHeight(); y += 24)
    {
        g.setColour (colours::cream.withAlpha (y % 120 == 0 ? 0.16f : 0.05f));
        g.fillRect (0, y, image.getWidth(), 1);
    }
    g.setColour (colours::accent.withAlpha (0.5f));
    g.fillRect (image.getWidth() / 2, 0, 2, image.getHeight());
    g.fillRect (0, image.getHeight() / 2, image.getWidth(), 2);
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Encoding in memory first means that a failed encoding leaves an existing file untouched.
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream (image, png)
        && file.replaceWithData (png.getData(), png.getDataSize());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: kavro_artwork <output folder> <font folder>\n";
        return 2;
    }

    // A relative argument is resolved against the working directory; an absolute one is taken as
    // it is.
    const juce::File outDir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File fontDir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const Fonts fonts { loadTypeface (fontDir.getChildFile ("JostBlack.ttf")),
                        loadTypeface (fontDir.getChildFile ("MontserratBold.ttf")) };
    // The output folder is created only once both fonts have loaded, so a wrong font folder leaves
    // nothing behind. A folder that already exists counts as success.
    if (fonts.jost == nullptr || fonts.montserratBold == nullptr || ! outDir.createDirectory())
    {
        std::cerr << "kavro_artwork: fonts missing in " << fontDir.getFullPathName() << " or no output folder\n";
        return 1;
    }

    // Each entry draws only when called, so one image at a time is held in memory. The background
    // entries refer to fonts, which must outlive this table.
    const std::pair<const char*, std::function<juce::Image()>> images[] {
        { "KAVRO GRID.png", [] { return grid(); } },
        { "KAVRO_BG.png", [&] { return background (fonts, false); } },
        { "KAVRO_BG_GRIT.png", [&] { return background (fonts, true); } },
        { "KAVRO_KNOB_WHITE.png", [] { return knob (192, colours::accent); } },
        { "KAVRO_SLIDER_PINK.png", [] { return thumb (144, 80, juce::Colour (0xfff08fa6), colours::accent, juce::Colours::white); } },
        { "KAVRO_SLIDER_WHITE.png", [] { return thumb (80, 80, juce::Colours::white, juce::Colour (0xffe4e0d6), colours::buttonFace); } },
        { "ZAFT_KNOB_WHITE.png", [] { return knob (128, colours::buttonFace); } },
    };

    for (const auto& [name, draw] : images)
    {
        // Stops at the first failure; images already written stay in the folder.
        if (! writePng (draw(), outDir.getChildFile (name)))
        {
            std::cerr << "kavro_artwork: cannot write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
