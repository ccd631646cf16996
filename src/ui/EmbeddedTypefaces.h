#pragma once

#include <juce_graphics/juce_graphics.h>

// The four typefaces compiled into the plug-in, each made on first use and shared by every
// instance in the process. A maker returns null when its font could not be loaded.
juce::Typeface::Ptr montserratMediumTypeface();
juce::Typeface::Ptr montserratBoldTypeface();
juce::Typeface::Ptr montserratLightTypeface();
juce::Typeface::Ptr jostBlackTypeface();

// Fonts carrying the embedded typefaces. They are built from the typeface itself; restyling
// one (boldened, withStyle) would drop the typeface, so ask for the right maker instead.
juce::Font montserratFont (float height);
juce::Font montserratBoldFont (float height);
juce::Font jostFont (float height);
juce::Font montserratLightFont16();
juce::Font montserratBoldFont18();

// The embedded typeface that stands in for any font JUCE asks for: Montserrat Light, Bold or
// Medium by name and style, Jost Black for Jost, Montserrat Medium for everything else.
juce::Typeface::Ptr resolveEmbeddedTypeface (const juce::Font& font);
