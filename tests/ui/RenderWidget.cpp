// Renders a widget of the gallery to a PNG file, to look at it:
//     kavro_render_widget <widget> <file.png> [scale]
// Without arguments it lists the widgets.
#include "WidgetGallery.h"
#include "common/ui/UiHarness.h"
#include "ui/EmbeddedFontsLookAndFeel.h"

#include <iostream>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    EmbeddedFontsLookAndFeel::installAsDefault();
    using namespace kavro::test::ui;

    if (argc < 3)
    {
        std::cerr << "usage: kavro_render_widget <widget> <file.png> [scale]\nwidgets:\n";
        for (const auto& name : galleryWidgetNames())
            std::cerr << "  " << name << "\n";
        return 2;
    }

    auto widget = makeGalleryWidget (argv[1]);
    if (widget == nullptr)
    {
        std::cerr << "unknown widget: " << argv[1] << "\n";
        return 2;
    }

    const auto scale = argc > 3 ? juce::String (argv[3]).getFloatValue() : 1.0f;
    if (! (scale > 0.0f))
    {
        std::cerr << "scale must be above 0\n";
        return 2;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    if (! renderToPng (*widget, file, scale))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
