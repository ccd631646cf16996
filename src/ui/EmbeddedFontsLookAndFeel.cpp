#include "ui/EmbeddedFontsLookAndFeel.h"

#include "ui/EmbeddedTypefaces.h"

juce::Typeface::Ptr EmbeddedFontsLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = resolveEmbeddedTypeface (font))
        return typeface;
    if (auto medium = montserratMediumTypeface())
        return medium;

    // JUCE must never be handed a null typeface: without the embedded fonts, use the system's.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

void EmbeddedFontsLookAndFeel::installAsDefault()
{
    static auto* instance = new EmbeddedFontsLookAndFeel();

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == instance)
        return;

    juce::LookAndFeel::setDefaultLookAndFeel (instance);
    // Fonts already resolved through the previous default are cached by name: forget them.
    juce::Typeface::clearTypefaceCache();
}
