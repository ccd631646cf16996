#pragma once

// Named sample widgets for looking at: kavro_render_widget renders any of them to a PNG, and a
// test renders them all. Add an entry for every new widget.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kavro::test::ui
{
juce::StringArray galleryWidgetNames();

// The widget of that name at its sample size, or null for an unknown name.
std::unique_ptr<juce::Component> makeGalleryWidget (const juce::String& name);
} // namespace kavro::test::ui
