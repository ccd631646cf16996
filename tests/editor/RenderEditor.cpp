// Renders the main editor in one of its scenes to a PNG file, to look at it:
//     kavro_render_editor <scene> <file.png> [scale]
// Without arguments it lists the scenes. It runs with HOME at a temporary folder, as the tests do.
#include "EditorScenes.h"
#include "common/TempHome.h"
#include "common/ui/UiHarness.h"

#include <iostream>

int main (int argc, char** argv)
{
    const auto outputFolder = juce::File::getCurrentWorkingDirectory();
    kavro::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    using namespace kavro::test;

    if (argc < 3)
    {
        std::cerr << "usage: kavro_render_editor <scene> <file.png> [scale]\nscenes:\n";
        for (const auto& name : editor::sceneNames())
            std::cerr << "  " << name << "\n";
        return 2;
    }

    const auto scale = argc > 3 ? juce::String (argv[3]).getFloatValue() : 1.0f;
    if (! (scale > 0.0f))
    {
        std::cerr << "scale must be above 0\n";
        return 2;
    }

    auto scene = editor::openScene (argv[1]);
    if (scene == nullptr)
    {
        std::cerr << "unknown scene: " << argv[1] << "\n";
        return 2;
    }

    const auto file = outputFolder.getChildFile (argv[2]);
    if (! ui::renderToPng (*scene->editor, file, scale))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
