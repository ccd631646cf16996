/*
 * Renders the editor in named scenes into images and checks the pixels. The snapshot tests keep
 * each picture and compare the brightest pixel of small areas with the colour expected there; the
 * picture tests compare pairs of scenes or look at single points. Probe areas and points are given
 * in design pixels and converted to image pixels at the test's scale, by inPixels() for areas and
 * at() for points. Each picture comes from a scene opened just for it.
 */
#include "EditorScenes.h"
#include "common/ui/UiHarness.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;

struct Picture
{
    juce::String scene;
    float scale;
};

void PrintTo (const Picture& picture, std::ostream* os)
{
    *os << picture.scene << " at " << picture.scale;
}

// The pixels that a design area covers at a scale.
juce::Rectangle<int> inPixels (juce::Rectangle<int> area, float scale)
{
    // Rounds outwards, so partly covered pixels count: the bypass button 702, 15, 50 by 34 at 150
    // percent spans 1053 to 1128 across and 22.5 to 73.5 down, which becomes 22 to 74.
    return area.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
}

juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    const auto pixels = inPixels (area, scale);
    auto brightest = pixelAt (image, pixels.getX(), pixels.getY());

    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            if (const auto colour = pixelAt (image, x, y); colour.getBrightness() > brightest.getBrightness())
                brightest = colour;

    return brightest;
}

// What each scene shows where, in design pixels: the brightest pixel of an area is its colour
// where the area is flat, the text's over text.
struct Probe
{
    juce::Rectangle<int> area;
    juce::Colour brightest;
    const char* what;
};

// Areas are in editor coordinates, also inside panels: the limiter button lies at 48, 104 in a
// panel at 568, 72, so it starts at 616, 176 and the probe at 630, 185 falls on its face. A scene
// without its own branch gets the set at the end.
std::vector<Probe> probesOf (const juce::String& scene)
{
    const Probe nameFace { { 240, 24, 8, 8 }, Palette::menuFace, "the preset name's face" };
    const Probe lightPanel { { 36, 436, 8, 8 }, juce::Colour (0xffe7e3dau), "the light fader panel" };
    const Probe unlitLed { { 705, 370, 6, 6 }, juce::Colour (0xff292929u), "an unlit level LED" };
    const juce::Rectangle<int> inCaption { 66, 418, 30, 20 }, linkButton { 640, 143, 80, 16 };

    // The veil leaves about a fifth of the brightness: the light panel's 231 becomes 47 and the
    // unlit LED's 41 becomes 8.
    if (scene == "bypass")
        return { nameFace,
                 { lightPanel.area, juce::Colour (0xff2f2e2du), "the fader panel under the veil" },
                 { unlitLed.area, juce::Colour (0xff080808u), "the meters under the veil" } };
    if (scene == "grit")
        return { { inCaption, juce::Colours::white, "light captions on the dark panel" }, unlitLed };
    if (scene == "advanced" || scene == "mono")
        return { { { 630, 185, 8, 8 }, Palette::accent, "the lit limiter button" },
                 scene == "mono" ? Probe { linkButton, Palette::textDim, "the link button's text, disabled in mono" }
                                 : Probe { linkButton, juce::Colours::white, "the link button's text" },
                 unlitLed };
    if (scene == "extra")
        return { { { 400, 278, 8, 8 }, Palette::accent, "the lit SV TPT button" }, lightPanel };
    if (scene == "info")
        return { { { 70, 314, 8, 8 }, Palette::accentHover, "the SHORTCUTS button, on" }, unlitLed };
    if (scene == "browser")
        return { { nameFace.area, Palette::menuFaceHover, "the name button, lit while the browser shows" },
                 { { 400, 95, 8, 8 }, Palette::nearBlack, "the current preset's row" },
                 unlitLed };
    if (scene == "abmenu")
        return { { { 620, 95, 8, 8 }, Palette::menuFace, "the menu's rows" }, lightPanel };

    // Dark text is not the brightest thing on a light panel, so the caption area must read as the
    // bare panel; light captions would show up.
    return { nameFace, lightPanel, { inCaption, lightPanel.brightest, "dark captions on the light panel" }, unlitLed };
}

class EditorSnapshotTest : public ::testing::TestWithParam<Picture>
{
};

TEST_P (EditorSnapshotTest, RendersAtItsScale)
{
    const auto& [name, scale] = GetParam();
    auto scene = openScene (name);
    const auto image = snapshot (*scene->editor, scale);
    keepSnapshot (image, "editor-" + name + "-" + juce::String (juce::roundToInt (scale * 100.0f)));

    for (const auto& probe : probesOf (name))
    {
        const auto seen = brightestIn (image, probe.area, scale);
        EXPECT_TRUE (closeColours (seen, probe.brightest)) << probe.area.toString() << " " << probe.what << ": "
                                                      << seen.toDisplayString (true);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Scenes, EditorSnapshotTest,
    ::testing::ValuesIn ([]
                         {
                             std::vector<Picture> pictures;
                             for (auto scale : { 1.0f, 2.0f })
                                 for (const auto& scene : sceneNames())
                                     pictures.push_back ({ scene, scale });
                             return pictures;
                         }()),
    [] (const auto& testCase)
    { return (testCase.param.scene + "At" + juce::String (juce::roundToInt (testCase.param.scale * 100.0f))).toStdString(); });

// Probes of the pictures, at 100 and 200 percent.
class EditorPicturesTest : public ::testing::TestWithParam<float>
{
protected:
    const juce::Rectangle<int> bypassButton { 702, 15, 50, 34 };

    juce::Image render (const juce::String& name)
    {
        auto scene = openScene (name);
        return snapshot (*scene->editor, GetParam());
    }

    // A design pixel of the picture, at the test's scale.
    juce::Colour at (const juce::Image& image, int x, int y) const
    {
        // Rounds to the nearest pixel: y 15 at 75 percent is 11.25 and reads row 11.
        const auto s = GetParam();
        return pixelAt (image, juce::roundToInt ((float) x * s), juce::roundToInt ((float) y * s));
    }
};

// The veil darkens everything below the header and nothing of it.
TEST_P (EditorPicturesTest, BypassVeilOnlyBelowTheHeader)
{
    const auto normal = render ("default");
    const auto bypassed = render ("bypass");
    const auto headerRows = juce::roundToInt (64.0f * GetParam());

    // Here x and y are image pixels, read on a grid of every seventh column and third row. The
    // bypass button is left out, as it may look different when on; FAIL ends the test at the first
    // difference.
    for (int y = 0; y < headerRows; y += 3)
        for (int x = 0; x < normal.getWidth(); x += 7)
            if (! inPixels (bypassButton, GetParam()).contains (x, y) && normal.getPixelAt (x, y) != bypassed.getPixelAt (x, y))
                FAIL() << "header pixel " << x << ", " << y << " changed";

    // The added 0.01 lets a pixel that is black in both pictures pass the strict comparison. A
    // brightness of 0.9 must drop below 0.325.
    for (auto [x, y] : { std::pair { 150, 300 }, { 400, 400 }, { 700, 200 }, { 20, 70 } })
        EXPECT_LT (at (bypassed, x, y).getBrightness(), at (normal, x, y).getBrightness() * 0.35f + 0.01f) << x << ", " << y;
}

// "<", the name and ">" read as one bar, as do "A" and "B": no background shows in the seams.
TEST_P (EditorPicturesTest, JoinedHeaderButtonsShowNoSeam)
{
    const auto image = render ("default");
    // Each seam is the x where two buttons meet, and two pixels on either side are read: 204 to
    // 207 for 206. Rows 17 to 47 lie inside the buttons, which cover 15 to 48.
    for (int seam : { 206, 530, 610 })
        for (int y = 17; y <= 47; y += 2)
            for (int x = seam - 2; x <= seam + 1; ++x)
                EXPECT_TRUE (closeColours (at (image, x, y), Palette::menuFace)) << "seam at " << seam << ": " << x << ", " << y;
}

TEST_P (EditorPicturesTest, RoundedOnlyWhereTheButtonsEnd)
{
    const auto image = render ("default");
    // These are corners at the ends of the joined bars and single buttons: ">" starts at 530 and
    // is 34 wide, so its last column is 563.
    for (auto [x, y] : { std::pair { 172, 15 }, { 172, 48 }, { 563, 15 }, { 576, 48 }, { 643, 15 }, { 656, 15 }, { 751, 48 } })
        EXPECT_FALSE (closeColours (at (image, x, y), Palette::menuFace)) << "rounded corner at " << x << ", " << y;
    for (auto [x, y] : { std::pair { 205, 15 }, { 206, 48 }, { 529, 15 }, { 609, 15 }, { 610, 48 } })
        EXPECT_TRUE (closeColours (at (image, x, y), Palette::menuFace)) << "square corner at " << x << ", " << y;
}

TEST_P (EditorPicturesTest, PanelsShowOverTheControls)
{
    const auto closed = render ("default");
    for (auto [scene, area] : { std::pair { "advanced", juce::Rectangle<int> (568, 72, 224, 280) },
                                { "extra", juce::Rectangle<int> (360, 164, 192, 192) },
                                { "info", juce::Rectangle<int> (8, 72, 240, 288) } })
    {
        const auto open = render (scene);
        // On the panel's centre line, 20 pixels above its bottom edge: for the advanced panel 680,
        // 332.
        const auto probe = area.getCentre().translated (0, area.getHeight() / 2 - 20);
        EXPECT_NE (at (open, probe.x, probe.y), at (closed, probe.x, probe.y)) << scene;
        // This point lies below all three panels, the lowest of which ends at 360.
        EXPECT_EQ (at (open, 400, 470), at (closed, 400, 470)) << scene << ": the rest stays";
    }
}

// Whole percentages in the names, because a test name must not contain a decimal point.
INSTANTIATE_TEST_SUITE_P (Scales, EditorPicturesTest, ::testing::Values (0.75f, 1.0f, 1.5f, 2.0f),
                          [] (const auto& testCase) { return "At" + std::to_string (juce::roundToInt (testCase.param * 100.0f)); });
} // namespace
