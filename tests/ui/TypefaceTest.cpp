/*
 * Checks that the embedded typefaces are shared objects, that a font's family and style names pick
 * the right one, and that the font makers carry them. The DefaultFont tests then draw JUCE
 * components without a font of their own and compare the pixels with the same component given an
 * explicit font. They need the embedded look-and-feel as the default, which their fixture
 * installs.
 */
#include "common/ui/UiHarness.h"
#include "ui/EmbeddedFontsLookAndFeel.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

TEST (EmbeddedTypefaces, AreMadeOnceAndShared)
{
    // Holding these references keeps the faces alive, so an equal pointer below means the same
    // object and not a reused address.
    const juce::Typeface::Ptr faces[] = { montserratMediumTypeface(), montserratBoldTypeface(),
                                          montserratLightTypeface(), jostBlackTypeface() };

    for (const auto& face : faces)
        ASSERT_NE (face, nullptr);

    EXPECT_EQ (faces[0], montserratMediumTypeface()) << "a second editor gets the same object";
    EXPECT_EQ (faces[3], jostBlackTypeface());

    // Starting j after i compares each of the six pairs once.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NE (faces[i], faces[j]);

    EXPECT_EQ (faces[0]->getName(), "Montserrat");
    EXPECT_EQ (faces[3]->getName(), "Jost");
}

struct Resolution
{
    const char* family;
    const char* style;
    // A function and not a typeface, so that the face is fetched when the test runs and not when
    // the table is built.
    juce::Typeface::Ptr (*expected)();
};

void PrintTo (const Resolution& r, std::ostream* os) { *os << r.family << " / " << r.style; }

class ResolveEmbeddedTypeface : public ::testing::TestWithParam<Resolution>
{
};

TEST_P (ResolveEmbeddedTypeface, PicksTheEmbeddedFace)
{
    const auto& r = GetParam();
    EXPECT_EQ (resolveEmbeddedTypeface (juce::Font (r.family, r.style, 14.0f)), r.expected());
}

// "Bold" counts as a whole word in any case: "Semi Bold" and "bold italic" are bold, while
// "SemiBold" and "Bolder" fall to Medium. Montserrat Light and Jost have one face each, so their
// style is ignored. An unknown family gets Medium even when bold is asked for. "<Sans-Serif>" is
// JUCE's placeholder name for the default sans-serif font.
INSTANTIATE_TEST_SUITE_P (Typefaces, ResolveEmbeddedTypeface, ::testing::Values (
    Resolution { "Montserrat", "Regular", montserratMediumTypeface },
    Resolution { "Montserrat", "Bold", montserratBoldTypeface },
    Resolution { "MONTSERRAT", "Semi Bold", montserratBoldTypeface },
    Resolution { "Montserrat", "bold italic", montserratBoldTypeface },
    Resolution { "Montserrat", "Bolder", montserratMediumTypeface },
    Resolution { "Montserrat", "SemiBold", montserratMediumTypeface },
    Resolution { "Montserrat Light", "Bold", montserratLightTypeface },
    Resolution { "montserrat light", "Regular", montserratLightTypeface },
    Resolution { "Jost", "Thin", jostBlackTypeface },
    Resolution { "Jost*", "Bold Italic", jostBlackTypeface },
    Resolution { "DejaVu Sans", "Bold", montserratMediumTypeface },
    Resolution { "<Sans-Serif>", "Regular", montserratMediumTypeface }));

TEST (FontMakers, CarryTheEmbeddedTypefaceAtTheirHeight)
{
    struct Maker { const char* name; juce::Font font; juce::Typeface::Ptr face; float height; };
    const Maker makers[] = {
        { "montserratFont", montserratFont (18.0f), montserratMediumTypeface(), 18.0f },
        { "montserratBoldFont", montserratBoldFont (15.0f), montserratBoldTypeface(), 15.0f },
        { "jostFont", jostFont (40.0f), jostBlackTypeface(), 40.0f },
        { "montserratLightFont16", montserratLightFont16(), montserratLightTypeface(), 16.0f },
        { "montserratBoldFont18", montserratBoldFont18(), montserratBoldTypeface(), 18.0f },
    };

    for (const auto& m : makers)
    {
        // Compares pointers, so a second copy of the same face would fail.
        EXPECT_EQ (m.font.getTypefacePtr(), m.face) << m.name;
        EXPECT_FLOAT_EQ (m.font.getHeight(), m.height) << m.name;
    }

    EXPECT_TRUE (montserratBoldFont (12.0f).isBold());
}

//==============================================================================
// JUCE's own components, with no font set, draw in the embedded faces once the look-and-feel
// with the typeface rule is the default.
class DefaultFont : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so installing again must do no harm. Nothing takes the
    // look-and-feel out afterwards.
    DefaultFont() { EmbeddedFontsLookAndFeel::installAsDefault(); }
};

// A null font leaves the label with its default. Text and size are fixed, so two snapshots can
// differ only by the font.
juce::Image labelSnapshot (const juce::Font* font)
{
    juce::Label label ({}, "Kavro 1.5 Warm Hug");
    label.setSize (220, 40);
    if (font != nullptr)
        label.setFont (*font);
    return snapshot (label);
}

TEST_F (DefaultFont, PlainLabelDrawsInMontserratMedium)
{
    const auto plain = labelSnapshot (nullptr);
    keepSnapshot (plain, "default-font-label");

    // Takes the height from an untouched label, so that only the face is under test.
    const auto medium = montserratFont (juce::Label().getFont().getHeight());
    EXPECT_TRUE (samePixels (plain, labelSnapshot (&medium)));

    const auto jost = jostFont (medium.getHeight());
    // The counter-check: if both snapshots were blank, the comparison above would pass as well.
    EXPECT_FALSE (samePixels (plain, labelSnapshot (&jost))) << "another face draws differently";
}

TEST_F (DefaultFont, PlainTextEditorDrawsInMontserratMedium)
{
    auto editorSnapshot = [] (const juce::Font* font)
    {
        juce::TextEditor editor;
        editor.setSize (220, 40);
        // The font goes in before the text, since TextEditor::setFont() applies only to text added
        // later.
        if (font != nullptr)
            editor.setFont (*font);
        editor.setText ("Warm Hug 2");
        return snapshot (editor);
    };

    const auto medium = montserratFont (juce::TextEditor().getFont().getHeight());
    EXPECT_TRUE (samePixels (editorSnapshot (nullptr), editorSnapshot (&medium)));
}

TEST_F (DefaultFont, InstallingTwiceKeepsTheOneInstance)
{
    // The fixture has installed it once already, so the call below is the second.
    auto* installed = &juce::LookAndFeel::getDefaultLookAndFeel();
    EmbeddedFontsLookAndFeel::installAsDefault();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), installed);
    // Equal addresses alone would also be seen if neither call had installed anything.
    EXPECT_NE (dynamic_cast<EmbeddedFontsLookAndFeel*> (installed), nullptr);
}
} // namespace
