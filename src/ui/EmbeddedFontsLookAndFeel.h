#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE finds the typeface of a font that carries none (a label's, a text editor's, a popup
// menu's) through the default look-and-feel only. This one maps every such font onto the
// embedded typefaces; installing it as the default makes all of JUCE's own text use them.
class EmbeddedFontsLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // Makes the one process-wide instance the default look-and-feel, if it is not already.
    // The instance is kept for the life of the process. Message thread only.
    static void installAsDefault();
};
