/*
 * Turns font data compiled into the program into shared JUCE typefaces, and builds fonts from
 * them. Each maker loads its typeface on the first call and hands out the same pointer afterwards.
 * Font requests coming from JUCE take the other way in: resolveEmbeddedTypeface picks one of the
 * same typefaces by name and style.
 */
#include "ui/EmbeddedTypefaces.h"

#include "resources/EmbeddedResources.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    // A typeface that comes back without a name counts as a failed load, so callers have only null
    // to test for.
    return typeface != nullptr && typeface->getName().isNotEmpty() ? typeface : nullptr;
}

struct FamilyNames
{
    juce::String montserrat { "Montserrat" }, montserratLight { "Montserrat Light" }, jost { "Jost" };
};

const FamilyNames& familyNames()
{
    // Never deleted, so the strings stay usable even while other statics are being destroyed.
    static const auto* names = new FamilyNames();
    return *names;
}

// Without its typeface (the font file failed to load) a font falls back to the family name.
juce::Font makeFont (const juce::Typeface::Ptr& typeface, const juce::String& family, float height, int style)
{
    // The style matters only in the fallback below; here the typeface itself already carries the
    // weight.
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return juce::Font (family, height, style);
}

// Matches whole words, ignoring case: "Bold Italic" and "Semi-Bold" contain "Bold", but "SemiBold"
// does not.
bool containsWord (const juce::String& text, const juce::String& word)
{
    juce::StringArray words;
    words.addTokens (text, " -_,", {});
    return words.contains (word, true);
}
} // namespace

// Each typeface is made once, thread-safely, and held until the process ends.
juce::Typeface::Ptr montserratMediumTypeface()
{
    // A null result is kept as well, so a failed load is not tried again.
    static const auto* typeface = new juce::Typeface::Ptr (
        loadTypeface (EmbeddedResources::MontserratMedium_ttf, EmbeddedResources::MontserratMedium_ttfSize));
    return *typeface;
}

juce::Typeface::Ptr montserratBoldTypeface()
{
    static const auto* typeface = new juce::Typeface::Ptr (
        loadTypeface (EmbeddedResources::MontserratBold_ttf, EmbeddedResources::MontserratBold_ttfSize));
    return *typeface;
}

juce::Typeface::Ptr montserratLightTypeface()
{
    static const auto* typeface = new juce::Typeface::Ptr (
        loadTypeface (EmbeddedResources::MontserratLight_ttf, EmbeddedResources::MontserratLight_ttfSize));
    return *typeface;
}

juce::Typeface::Ptr jostBlackTypeface()
{
    static const auto* typeface = new juce::Typeface::Ptr (
        loadTypeface (EmbeddedResources::JostBlack_ttf, EmbeddedResources::JostBlack_ttfSize));
    return *typeface;
}

juce::Font montserratFont (float height)
{
    return makeFont (montserratMediumTypeface(), familyNames().montserrat, height, juce::Font::plain);
}

juce::Font montserratBoldFont (float height)
{
    return makeFont (montserratBoldTypeface(), familyNames().montserrat, height, juce::Font::bold);
}

juce::Font jostFont (float height)
{
    return makeFont (jostBlackTypeface(), familyNames().jost, height, juce::Font::plain);
}

juce::Font montserratLightFont16()
{
    return makeFont (montserratLightTypeface(), familyNames().montserratLight, 16.0f, juce::Font::plain);
}

juce::Font montserratBoldFont18()
{
    return montserratBoldFont (18.0f);
}

juce::Typeface::Ptr resolveEmbeddedTypeface (const juce::Font& font)
{
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        // Light is looked for in the family name, not the style: "Montserrat" with the style
        // "Light" gets Medium.
        if (name.contains ("light"))
            return montserratLightTypeface();
        return containsWord (font.getTypefaceStyle(), "Bold") ? montserratBoldTypeface() : montserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return jostBlackTypeface();

    // May still be null if Medium failed to load; the caller has to handle that.
    return montserratMediumTypeface();
}
