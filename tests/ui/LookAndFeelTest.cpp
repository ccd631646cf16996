// The look-and-feel classes, painted into images at 1x and 2x.
#include "common/ui/UiHarness.h"
#include "ui/AnimatedKavroTextButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/KavroButtonLAF.h"
#include "ui/KavroKnobLAF.h"
#include "ui/KavroSmallWhiteKnobLAF.h"
#include "ui/KavroThumbLAF.h"
#include "ui/Palette.h"
#include "ui/QorGlobalLNF.h"
#include "ui/QorvaneHitboxLNF.h"
#include "ui/TransparentCalloutLaf_Global.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace kavro::test::ui;

// Two opaque colours with no channel in common, so that a sampled pixel tells clearly which part
// of the test image it came from.
const juce::Colour marker { 0xffff0000u }, body { 0xff0000ffu };

// An opaque square with a marker at the middle of its top edge, to see where it was turned.
juce::Image knobImage (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.fillAll (body);
    g.setColour (marker);
    // For 96 px this covers x 36 to 60 and y 0 to 24, so its middle is (48, 12), the point (size /
    // 2, size / 8) that the knob test transforms.
    g.fillRect (size / 2 - size / 8, 0, size / 4, size / 4);
    return image;
}

// Thresholds rather than equality, since turning and scaling the image blends neighbouring pixels.
bool isMarker (juce::Colour c) { return c.getRed() > 200 && c.getBlue() < 60 && c.getAlpha() > 200; }

TEST (LookAndFeels, TypefacesAreTheEmbeddedOnes)
{
    KavroLookAndFeel kavro;
    QorGlobalLNF global;
    TransparentCalloutLaf_Global callout;

    // The casts give the list one element type; without them the three different pointer types
    // could not form a single initializer list.
    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &kavro, (juce::LookAndFeel*) &global, (juce::LookAndFeel*) &callout })
    {
        // Compares typeface pointers, so the look must hand out the very same embedded object, not
        // just one with an equal name.
        EXPECT_EQ (look->getTypefaceForFont (juce::Font (14.0f)), montserratMediumTypeface()) << "JUCE's default font";
        EXPECT_EQ (look->getTypefaceForFont (juce::Font ("Jost", "Regular", 14.0f)), jostBlackTypeface());
        EXPECT_EQ (look->getTypefaceForFont (juce::Font ("Montserrat", "Bold", 14.0f)), montserratBoldTypeface());
    }
}

//==============================================================================
class StageButtonLook : public ::testing::TestWithParam<float>
{
protected:
    // The parameter is the snapshot scale. The look is attached just for the snapshot, so a button
    // can be painted repeatedly with different states.
    juce::Image paint (juce::Button& button)
    {
        button.setSize (100, 40);
        button.setLookAndFeel (&look);
        auto image = snapshot (button, GetParam());
        button.setLookAndFeel (nullptr);
        return image;
    }

    // Samples 4 px from the left at half height, inside the 1 px margin and left of the centred
    // text. At 2x a 100 x 40 button gives pixel (8, 40).
    juce::Colour faceOf (const juce::Image& image) { return pixelAt (image, (int) (4 * GetParam()), image.getHeight() / 2); }

    KavroButtonLAF look;
};

TEST_P (StageButtonLook, FacesFollowTheToggle)
{
    juce::TextButton button ("warm");
    EXPECT_EQ (faceOf (paint (button)), Palette::buttonFace);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (faceOf (paint (button)), Palette::accent);

    const auto image = paint (button);
    EXPECT_EQ (pixelAt (image, 0, image.getHeight() / 2).getAlpha(), 0) << "a 1 px margin round the face";
}

// The colour the button holds at the moment takes the place of the palette's face colour, which is
// what lets a fade show.
TEST_P (StageButtonLook, AnimatedButtonsPaintTheirFadedColours)
{
    AnimatedKavroTextButton button ("clara");
    button.currentBackground = juce::Colour (0xff123456u);
    EXPECT_EQ (faceOf (paint (button)), juce::Colour (0xff123456u));
}

TEST_P (StageButtonLook, TextIsDrawnInLowerCase)
{
    juce::TextButton upper ("WARM"), lower ("warm");
    const auto a = paint (upper), b = paint (lower);
    EXPECT_TRUE (samePixels (a, b));
    // Two faces without text would also be equal, so this makes sure that text was drawn at all.
    EXPECT_GT (countPixels (a, Palette::textDim), 0);
}

INSTANTIATE_TEST_SUITE_P (Scales, StageButtonLook, ::testing::Values (1.0f, 2.0f));

//==============================================================================
struct KnobCase
{
    int imageSize, width, height;
    float scale;
    double value;
};

// GoogleTest finds this overload by the argument's type and prints a failing case in words instead
// of as raw bytes.
void PrintTo (const KnobCase& k, std::ostream* os)
{
    *os << k.imageSize << " px in " << k.width << " x " << k.height << " at " << k.scale << "x, value " << k.value;
}

// Carries the parameter for the TEST_P below. The plain TEST cases that share its name run on
// ::testing::Test and take no KnobCase.
class KnobLook : public ::testing::TestWithParam<KnobCase>
{
};

TEST_P (KnobLook, ImageIsTurnedFittedAndCentred)
{
    const auto& k = GetParam();
    // Radians clockwise from the top: value 0 turns the image by -2.4, 0.5 leaves it upright and 1
    // turns it by 2.4.
    constexpr float start = -2.4f, end = 2.4f;
    KavroKnobLAF look;
    look.knobImage = knobImage (k.imageSize);

    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRotaryParameters (start, end, true);
    slider.setRange (0.0, 1.0);
    slider.setValue (k.value);
    slider.setSize (k.width, k.height);
    slider.setLookAndFeel (&look);
    const auto image = snapshot (slider, k.scale);
    slider.setLookAndFeel (nullptr);
    keepSnapshot (image, "knob-" + juce::String (k.value));

    // Where the marker's middle lands, by the same transform in image pixels.
    const auto size = (float) k.imageSize;
    // The smaller ratio fits the whole image without distortion: 96 px in 96 x 64 gives min (1,
    // 0.667) = 0.667.
    const auto s = juce::jmin ((float) k.width / size, (float) k.height / size);
    const auto angle = start + (float) k.value * (end - start);
    // The order matters, as each call is applied after those before it: turn about the image's own
    // centre, fit, centre in the slider, then scale to snapshot pixels. For 48 px in 96 x 64 at 2x
    // and value 0.5, the marker's middle goes from (24, 6) to (32, 8), (48, 8) and (96, 16).
    const auto t = juce::AffineTransform::rotation (angle, size / 2, size / 2)
                       .scaled (s)
                       .translated (((float) k.width - size * s) / 2, ((float) k.height - size * s) / 2)
                       .scaled (k.scale);
    const auto markerCentre = juce::Point<float> (size / 2, size / 8).transformedBy (t);
    EXPECT_TRUE (isMarker (pixelAt (image, (int) markerCentre.x, (int) markerCentre.y))) << markerCentre.toString();

    // Fitted uniformly and centred: the drawn square spans size × s, with empty margins beside it.
    const auto side = size * s * k.scale;
    const auto centre = juce::Point<float> ((float) k.width, (float) k.height) * (k.scale / 2);
    EXPECT_GT (pixelAt (image, (int) centre.x, (int) centre.y).getAlpha(), 200);
    // Wide sliders alone have margins at the sides. Their cases use value 0.5, so the square is
    // upright and no turned corner reaches into the margin. For 96 px in 96 x 64 at 1x the square
    // starts at x = 16 and pixel 15 must be empty.
    if (k.width > k.height)
    {
        EXPECT_EQ (pixelAt (image, (int) (centre.x - side / 2) - 1, (int) centre.y).getAlpha(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Knobs, KnobLook, ::testing::Values (
    KnobCase { 96, 64, 64, 1.0f, 0.0 }, KnobCase { 96, 64, 64, 1.0f, 1.0 }, KnobCase { 96, 64, 64, 2.0f, 0.0 },
    KnobCase { 96, 64, 64, 2.0f, 1.0 }, KnobCase { 96, 96, 64, 1.0f, 0.5 }, KnobCase { 48, 96, 64, 2.0f, 0.5 }));

TEST (KnobLook, NinetySixPixelsInSixtyFourAreScaledByTwoThirds)
{
    KavroKnobLAF look;
    juce::Image solid (juce::Image::ARGB, 96, 96, true);
    solid.clear (solid.getBounds(), body);
    look.knobImage = solid;

    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    // The value stays at its default of 0, so a start angle of 0 keeps the square upright and its
    // edges straight for counting.
    slider.setRotaryParameters (0.0f, 2.0f * juce::MathConstants<float>::pi, false);
    slider.setSize (80, 64);
    slider.setLookAndFeel (&look);
    const auto image = snapshot (slider);
    slider.setLookAndFeel (nullptr);
    // The image spans x 8 to 72, as (80 - 64) / 2 = 8. The counted area leaves out its outermost
    // pixel on each side, where scaling may blend the edge.
    EXPECT_EQ (countPixels (image, body, { 9, 1, 62, 62 }), 62 * 62) << "64 px wide, 8 px from the left";
    EXPECT_EQ (countPixels (image, juce::Colours::transparentBlack, { 0, 0, 8, 64 }), 8 * 64);
    EXPECT_EQ (countPixels (image, juce::Colours::transparentBlack, { 72, 0, 8, 64 }), 8 * 64);
}

TEST (KnobLook, WithoutAnImageOnlyTheSmallKnobFallsBackToJuces)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setSize (64, 64);

    KavroKnobLAF knob;
    slider.setLookAndFeel (&knob);
    // With no image this look paints nothing at all, not even a default knob.
    EXPECT_EQ (countPixels (snapshot (slider), juce::Colours::transparentBlack), 64 * 64);

    KavroSmallWhiteKnobLAF small;
    slider.setLookAndFeel (&small);
    EXPECT_LT (countPixels (snapshot (slider), juce::Colours::transparentBlack), 64 * 64);

    // Setting the image on the attached look is enough; the next snapshot uses it in place of the
    // fallback.
    small.knobImage = knobImage (32);
    EXPECT_GT (countPixels (snapshot (slider), body), 1000);
    // Both looks are declared after the slider and so destroyed before it; it must let go of the
    // last one first.
    slider.setLookAndFeel (nullptr);
}

//==============================================================================
struct ThumbCase
{
    double value;
    float scale;
};

class ThumbLook : public ::testing::TestWithParam<ThumbCase>
{
};

// The thumb is drawn at its own size. Its centre runs from 20 px above the bottom of the slider
// area at proportion 0 to 20 px below the top at 1, so it never leaves the area.
TEST_P (ThumbLook, ThumbTravelsBetweenHalfAThumbFromEitherEnd)
{
    const auto [value, scale] = GetParam();
    juce::Image thumb (juce::Image::ARGB, 40, 40, true);
    thumb.clear (thumb.getBounds(), body);
    auto look = makeThumbLookAndFeel (thumb, { 40, 40 });

    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (-24.0, 24.0);
    slider.setValue (value);
    slider.setSize (60, 200);
    slider.setLookAndFeel (look.get());
    const auto image = snapshot (slider, scale);
    // Taken from the look's own layout, so the expected position does not assume that the area
    // fills the component.
    const auto area = look->getSliderLayout (slider).sliderBounds;
    slider.setLookAndFeel (nullptr);
    keepSnapshot (image, "thumb-" + juce::String (value));

    const auto p = slider.valueToProportionOfLength (value);
    const auto centreY = area.getBottom() - 20.0 + (area.getY() + 20.0 - (area.getBottom() - 20.0)) * p;
    const auto top = (int) std::round (centreY - 20.0);
    // Centred in the width with an integer division, then moved 3 px to the right.
    const auto left = area.getX() + (area.getWidth() - 40) / 2 + 3;
    EXPECT_EQ (look->thumbPosition (area.getX(), area.getY(), area.getWidth(), area.getHeight(), p), juce::Point<int> (left, top));

    const juce::Rectangle<int> drawn ((int) (left * scale), (int) (top * scale), (int) (40 * scale), (int) (40 * scale));
    EXPECT_EQ (countPixels (image, body, drawn), drawn.getWidth() * drawn.getHeight()) << "unscaled: 40 px at 1x";
    // The line above proves that the rectangle is filled; an equal count over the whole image
    // proves that the thumb's colour appears nowhere else.
    EXPECT_EQ (countPixels (image, body), drawn.getWidth() * drawn.getHeight()) << "no track";
}

INSTANTIATE_TEST_SUITE_P (Thumbs, ThumbLook, ::testing::Values (
    ThumbCase { -24.0, 1.0f }, ThumbCase { 24.0, 1.0f }, ThumbCase { 0.0, 1.0f }, ThumbCase { -24.0, 2.0f }, ThumbCase { 24.0, 2.0f }));

TEST (ThumbLook, AtTheEndsTheCentreIsHalfAThumbFromTheEdge)
{
    KavroThumbLAF look;
    look.thumbArea = { 72, 40 };
    // x is (100 - 72) / 2 + 3 = 17. At proportion 0 the centre is at 300 - 20 = 280, so the top is
    // at 260; at 1 the centre is at 20 and the top at 0.
    EXPECT_EQ (look.thumbPosition (0, 0, 100, 300, 0.0), juce::Point<int> (17, 260));
    EXPECT_EQ (look.thumbPosition (0, 0, 100, 300, 1.0), juce::Point<int> (17, 0));
    // The odd width rounds down, 29 / 2 = 14. The centre runs from 285 to 25, is at 155 halfway,
    // and the top is at 135.
    EXPECT_EQ (look.thumbPosition (10, 5, 101, 300, 0.5), juce::Point<int> (10 + 14 + 3, 135));
    EXPECT_EQ (look.thumbPosition (0, 0, 100, 301, 0.5), juce::Point<int> (17, 131)) << "130.5 rounds up";
}

//==============================================================================
struct Swatch : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (body); }
};

TEST (CalloutLook, ContentFillsTheBoxEdgeToEdge)
{
    TransparentCalloutLaf_Global look;
    juce::Component parent;
    parent.setSize (400, 300);
    Swatch content;
    content.setSize (120, 80);

    juce::CallOutBox box (content, { 180, 20, 40, 20 }, &parent);
    box.setLookAndFeel (&look);
    box.setArrowSize (0.0f);
    // The box already laid itself out in its constructor, with the default look and arrow. It has
    // to be placed again for the new look and the arrow size of 0 to count.
    box.updatePosition ({ 180, 20, 40, 20 }, parent.getLocalBounds());

    EXPECT_EQ (box.getWidth(), 120);
    EXPECT_EQ (box.getHeight(), 80);
    EXPECT_EQ (content.getPosition(), juce::Point<int>());

    for (auto scale : { 1.0f, 2.0f })
    {
        const auto image = snapshot (box, scale);
        EXPECT_EQ (countPixels (image, body), image.getWidth() * image.getHeight()) << scale;
    }
    box.setLookAndFeel (nullptr);
}

//==============================================================================
struct HoverButton : juce::TextButton, QorvaneHitboxLNF::HoverSource
{
    float getHoverAmount() const override { return amount; }
    float amount = 0.0f;
};

// A button that is a HoverSource is painted by its own hover amount, and other buttons by their
// state, where being over counts as a full hover. The text is never drawn.
TEST (HitboxLook, DrawsOnlyTheHoverHighlight)
{
    QorvaneHitboxLNF look;
    HoverButton button;
    button.setButtonText ("invisible");
    button.setSize (128, 64);
    button.setLookAndFeel (&look);

    HoverButton blank;
    blank.setSize (128, 64);
    blank.setLookAndFeel (&look);
    // The alpha is the amount times 204, so 0.5 gives 102; at 0.001 nothing shows yet.
    const struct { float amount; int alpha; } cases[] = { { 0.0f, 0 }, { 0.001f, 0 }, { 0.5f, 102 }, { 1.0f, 204 } };

    for (auto scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            button.amount = blank.amount = c.amount;
            const auto image = snapshot (button, scale);
            const auto middle = pixelAt (image, image.getWidth() / 2, image.getHeight() / 2);
            EXPECT_EQ (middle.getAlpha(), c.alpha) << c.amount;
            if (c.alpha > 0)
            {
                // ARGB images store colours multiplied by their alpha, so reading one back from a
                // translucent pixel can be off by a little.
                EXPECT_NEAR (middle.getRed(), Palette::nearBlack.getRed(), 2);
            }
            // The blank button has the same hover amount but no text, so equal pixels mean that
            // the text left no trace.
            EXPECT_TRUE (samePixels (image, snapshot (blank, scale))) << "no text";
        }

    juce::TextButton plain ("plain");
    plain.setSize (128, 64);
    plain.setLookAndFeel (&look);
    EXPECT_EQ (countPixels (snapshot (plain), juce::Colours::transparentBlack), 128 * 64) << "at rest nothing";
    plain.setState (juce::Button::buttonOver);
    EXPECT_EQ (pixelAt (snapshot (plain), 64, 32).getAlpha(), 204);
    plain.setLookAndFeel (nullptr);
    button.setLookAndFeel (nullptr);
    blank.setLookAndFeel (nullptr);
}
} // namespace
