#include "WidgetGallery.h"

#include "resources/EmbeddedResources.h"
#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/EphemeralOverlay.h"
#include "ui/GritBackgroundLayer.h"
#include "ui/InfoPanel.h"
#include "ui/Palette.h"

#include <functional>
#include <map>

namespace kavro::test::ui
{
namespace
{
using Maker = std::function<std::unique_ptr<juce::Component>()>;

std::unique_ptr<juce::Component> sized (std::unique_ptr<juce::Component> component, int width, int height)
{
    component->setSize (width, height);
    component->setVisible (true);
    return component;
}

std::unique_ptr<juce::Component> barButton (std::function<void (BarButton&)> style)
{
    auto button = std::make_unique<BarButton> ("Default", montserratFont (18.0f));
    style (*button);
    return sized (std::move (button), 160, 40);
}

juce::Image embeddedImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The editor's background with the grit picture half faded in.
std::unique_ptr<juce::Component> backgroundArt()
{
    auto layer = std::make_unique<GritBackgroundLayer>();
    layer->baseImage = embeddedImage (EmbeddedResources::KAVRO_BG_png, EmbeddedResources::KAVRO_BG_pngSize);
    layer->overlayImage = embeddedImage (EmbeddedResources::KAVRO_BG_GRIT_png, EmbeddedResources::KAVRO_BG_GRIT_pngSize);
    layer->overlayOpacity = 0.5f;
    return sized (std::move (layer), 800, 480);
}

std::unique_ptr<juce::Component> overlay (bool asPanel)
{
    auto o = std::make_unique<EphemeralOverlay>();
    o->panelStyle = asPanel;
    o->setAlpha (1.0f);
    return sized (std::move (o), 160, 100);
}

const std::map<juce::String, Maker>& gallery()
{
    static const std::map<juce::String, Maker> widgets {
        { "bar-button", [] { return barButton ([] (BarButton&) {}); } },
        { "bar-button-accent", [] { return barButton ([] (BarButton& b) { b.accentStyle = b.useCustomColours = true; b.customBackground = Palette::accent; }); } },
        { "bar-button-menu", [] { return barButton ([] (BarButton& b) { b.menuStyle = b.selected = true; }); } },
        { "bar-button-left-half", [] { return barButton ([] (BarButton& b) { b.corners.topRight = b.corners.bottomRight = false; }); } },
        { "info-panel", [] { return sized (std::make_unique<InfoPanel>(), 240, 288); } },
        { "overlay-flash", [] { return overlay (false); } },
        { "overlay-panel", [] { return overlay (true); } },
        { "grit-background", [] { return sized (std::make_unique<GritBackgroundLayer>(), 200, 120); } },
        { "grit-background-art", backgroundArt },
    };
    return widgets;
}
} // namespace

juce::StringArray galleryWidgetNames()
{
    juce::StringArray names;
    for (const auto& entry : gallery())
        names.add (entry.first);
    return names;
}

std::unique_ptr<juce::Component> makeGalleryWidget (const juce::String& name)
{
    const auto found = gallery().find (name);
    return found != gallery().end() ? found->second() : nullptr;
}
} // namespace kavro::test::ui
