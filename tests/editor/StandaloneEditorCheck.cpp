// Grabs the Standalone's window from the X server, crops the editor from its bottom edge (above
// it JUCE's window adds its title bar and, while the input is muted, a notice) and compares it
// with the editor rendered headless in the same state: a scene of EditorScenes ("default" unless
// named). Given a preset name as well, it compares only the preset name on the header with a
// headless editor in that scene showing that name.
//     kavro_standalone_editor_check <window id> <crop.png> [scene [preset name]]
// Exit 0 when they match, 1 when they differ, 2 on a usage or X error.
#include "EditorScenes.h"
#include "common/TempHome.h"
#include "common/ui/UiHarness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>

namespace
{
// The window's pixels, or an invalid image.
juce::Image grabWindow (Window window)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image image;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) != 0)
        if (auto* x = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                 AllPlanes, ZPixmap))
        {
            image = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            for (int y = 0; y < attributes.height; ++y)
                for (int px = 0; px < attributes.width; ++px)
                {
                    const auto pixel = XGetPixel (x, px, y);
                    image.setPixelAt (px, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff),
                                                           (juce::uint8) ((pixel >> 8) & 0xff),
                                                           (juce::uint8) (pixel & 0xff)));
                }
            XDestroyImage (x);
        }

    XCloseDisplay (display);
    return image;
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: kavro_standalone_editor_check <window id> <crop.png> [scene [preset name]]\n";
        return 2;
    }

    const auto cropFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    const auto window = (Window) std::strtoul (argv[1], nullptr, 0);
    kavro::test::TempHome home;
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto grabbed = grabWindow (window);
    if (! grabbed.isValid() || grabbed.getWidth() < 800 || grabbed.getHeight() < 480)
    {
        std::cerr << "cannot grab a window of at least 800 x 480\n";
        return 2;
    }

    // JUCE's frame is one pixel wide on every side.
    const auto frame = (grabbed.getWidth() - 800) / 2;
    const auto editor = grabbed.getClippedImage ({ frame, grabbed.getHeight() - frame - 480, 800, 480 });
    {
        cropFile.deleteFile();
        juce::FileOutputStream out (cropFile);
        juce::PNGImageFormat().writeImageToStream (editor, out);
    }

    auto scene = kavro::test::editor::openScene (argc > 3 ? argv[3] : "default");
    if (scene == nullptr)
    {
        std::cerr << "no scene " << argv[3] << "\n";
        return 2;
    }
    auto area = scene->editor->getLocalBounds();
    if (argc > 4)
    {
        scene->editor->presetNameButton.setButtonText (" " + juce::String::fromUTF8 (argv[4]) + " ");
        area = scene->editor->presetNameButton.getBounds();
    }
    const auto reference = kavro::test::ui::snapshot (*scene->editor);

    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (editor.getPixelAt (x, y), reference.getPixelAt (x, y)) > 8)
                ++differing;

    const auto total = area.getWidth() * area.getHeight();
    std::cout << differing << " of " << total << " pixels differ from the headless picture\n";
    return differing <= total / 100 ? 0 : 1;
}
