#include "EditorScenes.h"
#include "common/ui/UiHarness.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;

// Within the rounding of blending a colour over itself.
bool closeTo (juce::Colour a, juce::Colour b)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= 2 && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= 2
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= 2;
}

struct Picture
{
    juce::String scene;
    float scale;
};

class EditorSnapshotTest : public ::testing::TestWithParam<Picture>
{
};

TEST_P (EditorSnapshotTest, RendersAtItsScale)
{
    auto scene = openScene (GetParam().scene);
    const auto image = snapshot (*scene->editor, GetParam().scale);
    keepSnapshot (image, "editor-" + GetParam().scene + "-" + juce::String (juce::roundToInt (GetParam().scale * 100.0f)));
    EXPECT_EQ (image.getWidth(), juce::roundToInt (800.0f * GetParam().scale));
    EXPECT_EQ (image.getHeight(), juce::roundToInt (480.0f * GetParam().scale));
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
        const auto s = GetParam();
        return pixelAt (image, juce::roundToInt ((float) x * s), juce::roundToInt ((float) y * s));
    }

    juce::Rectangle<int> scaled (juce::Rectangle<int> area) const
    {
        return area.toFloat().transformedBy (juce::AffineTransform::scale (GetParam())).getSmallestIntegerContainer();
    }
};

// The veil darkens everything below the header and nothing of it.
TEST_P (EditorPicturesTest, BypassVeilOnlyBelowTheHeader)
{
    const auto normal = render ("default");
    const auto bypassed = render ("bypass");
    const auto headerRows = juce::roundToInt (64.0f * GetParam());

    for (int y = 0; y < headerRows; y += 3)
        for (int x = 0; x < normal.getWidth(); x += 7)
            if (! scaled (bypassButton).contains (x, y) && normal.getPixelAt (x, y) != bypassed.getPixelAt (x, y))
                FAIL() << "header pixel " << x << ", " << y << " changed";

    for (auto [x, y] : { std::pair { 150, 300 }, { 400, 400 }, { 700, 200 }, { 20, 70 } })
        EXPECT_LT (at (bypassed, x, y).getBrightness(), at (normal, x, y).getBrightness() * 0.35f + 0.01f) << x << ", " << y;
}

// "<", the name and ">" read as one bar, as do "A" and "B": no background shows in the seams.
TEST_P (EditorPicturesTest, JoinedHeaderButtonsShowNoSeam)
{
    const auto image = render ("default");
    for (int seam : { 206, 530, 610 })
        for (int y = 17; y <= 47; y += 2)
            for (int x = seam - 2; x <= seam + 1; ++x)
                EXPECT_TRUE (closeTo (at (image, x, y), Palette::menuFace)) << "seam at " << seam << ": " << x << ", " << y;
}

TEST_P (EditorPicturesTest, RoundedOnlyWhereTheButtonsEnd)
{
    const auto image = render ("default");
    for (auto [x, y] : { std::pair { 172, 15 }, { 172, 48 }, { 563, 15 }, { 576, 48 }, { 643, 15 }, { 656, 15 }, { 751, 48 } })
        EXPECT_FALSE (closeTo (at (image, x, y), Palette::menuFace)) << "rounded corner at " << x << ", " << y;
    for (auto [x, y] : { std::pair { 205, 15 }, { 206, 48 }, { 529, 15 }, { 609, 15 }, { 610, 48 } })
        EXPECT_TRUE (closeTo (at (image, x, y), Palette::menuFace)) << "square corner at " << x << ", " << y;
}

TEST_P (EditorPicturesTest, PanelsShowOverTheControls)
{
    const auto closed = render ("default");
    for (auto [scene, area] : { std::pair { "advanced", juce::Rectangle<int> (568, 72, 224, 280) },
                                { "extra", juce::Rectangle<int> (360, 164, 192, 192) },
                                { "info", juce::Rectangle<int> (8, 72, 240, 288) } })
    {
        const auto open = render (scene);
        const auto probe = area.getCentre().translated (0, area.getHeight() / 2 - 20);
        EXPECT_NE (at (open, probe.x, probe.y), at (closed, probe.x, probe.y)) << scene;
        EXPECT_EQ (at (open, 400, 470), at (closed, 400, 470)) << scene << ": the rest stays";
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, EditorPicturesTest, ::testing::Values (0.75f, 1.0f, 1.5f, 2.0f),
                          [] (const auto& testCase) { return "At" + std::to_string (juce::roundToInt (testCase.param * 100.0f)); });
} // namespace
