/*
 * Builds widgets by name, each with a fixed size and state, ready to be drawn to a picture. A map
 * ties each name to a maker function; makeGalleryWidget() runs the maker, so each call gives a new
 * component that the caller owns. Widgets that need a look-and-feel of their own are wrapped in a
 * LookAndFeelStage, which keeps both alive together. States that normally come from animation or
 * the mouse are set by hand, so that a picture does not depend on timing.
 */
#include "WidgetGallery.h"

#include "common/ui/UiHarness.h"
#include "resources/EmbeddedResources.h"
#include "ui/AnimatedKavroTextButton.h"
#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/EphemeralOverlay.h"
#include "ui/GritBackgroundLayer.h"
#include "ui/InfoPanel.h"
#include "ui/InteractiveSlider.h"
#include "ui/KavroButtonLAF.h"
#include "ui/KavroKnobLAF.h"
#include "ui/KavroThumbLAF.h"
#include "ui/Palette.h"

#include <functional>
#include <map>

namespace kavro::test::ui
{
namespace
{
using Maker = std::function<std::unique_ptr<juce::Component>()>;

// Comes last in a maker: setSize() calls resized(), which lays out children and so needs them to
// be in place.
std::unique_ptr<juce::Component> sized (std::unique_ptr<juce::Component> component, int width, int height)
{
    component->setSize (width, height);
    component->setVisible (true);
    return component;
}

// The style function gets the button only for the length of the call and must not keep the
// reference.
std::unique_ptr<juce::Component> barButton (std::function<void (BarButton&)> style)
{
    auto button = std::make_unique<BarButton> ("Default", montserratFont (18.0f));
    style (*button);
    return sized (std::move (button), 160, 40);
}

juce::Image embeddedImage (const char* data, int size)
{
    // The cache shares the decoded picture between callers, so nobody should draw into it.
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
    // Set outright, so the picture does not depend on the alpha a new overlay starts with.
    o->setAlpha (1.0f);
    return sized (std::move (o), 160, 100);
}

// A dark backdrop that owns a look-and-feel and one widget drawn with it.
class LookAndFeelStage : public juce::Component
{
public:
    // Takes ownership of both. Neither may be null, since the widget is dereferenced here and in
    // resized().
    LookAndFeelStage (std::unique_ptr<juce::LookAndFeel> lookToUse, std::unique_ptr<juce::Component> widgetToShow)
        : look (std::move (lookToUse)), widget (std::move (widgetToShow))
    {
        // Set on the stage only: a JUCE component without a look-and-feel of its own uses its
        // parent's.
        setLookAndFeel (look.get());
        addAndMakeVisible (*widget);
    }

    ~LookAndFeelStage() override
    {
        // The widget goes first, while the look-and-feel it draws with still exists. The stage
        // then lets go of the look-and-feel before the member is destroyed, as JUCE requires that
        // no component still uses one at that point.
        widget.reset();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1c1c1cu)); }
    // Leaves a margin of 8 on each side, so a stage of 116 x 56 gives its button 100 x 40. The
    // sizes passed to staged() have to allow for this.
    void resized() override { widget->setBounds (getLocalBounds().reduced (8)); }

private:
    std::unique_ptr<juce::LookAndFeel> look;
    std::unique_ptr<juce::Component> widget;
};

std::unique_ptr<juce::Component> staged (std::unique_ptr<juce::LookAndFeel> look, std::unique_ptr<juce::Component> widget,
                                         int width, int height)
{
    return sized (std::make_unique<LookAndFeelStage> (std::move (look), std::move (widget)), width, height);
}

// A stage toggle as it shows once its colours have settled: on or off, held (hot) or not.
std::unique_ptr<juce::Component> stageButton (bool on, bool hot)
{
    auto button = std::make_unique<AnimatedKavroTextButton> ("Warm");
    // Toggle and held state must both be set before the tick below; a change after it would need
    // further ticks to show.
    button->setToggleState (on, juce::dontSendNotification);
    if (hot)
        button->setState (juce::Button::buttonDown);
    button->tick();   // the first tick shows the state at once
    return staged (std::make_unique<KavroButtonLAF>(), std::move (button), 116, 56);
}

std::unique_ptr<juce::Component> thumbFader()
{
    // Scaled to the same 72 x 40 that is passed to makeThumbLookAndFeel() below.
    const auto image = embeddedImage (EmbeddedResources::KAVRO_SLIDER_PINK_png, EmbeddedResources::KAVRO_SLIDER_PINK_pngSize)
                           .rescaled (72, 40);
    auto slider = std::make_unique<InteractiveSlider>();
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setRange (-24.0, 24.0);
    slider->setValue (6.0, juce::dontSendNotification);
    return staged (makeThumbLookAndFeel (image, { 72, 40 }), std::move (slider), 96, 236);
}

// The release knob with its value readout showing, as while it is turned.
std::unique_ptr<juce::Component> knobReadout()
{
    auto look = std::make_unique<KavroKnobLAF>();
    // 96 x 96 is what the stage of 112 x 112 leaves inside its margin, so the knob picture matches
    // the slider's area.
    look->knobImage = embeddedImage (EmbeddedResources::KAVRO_KNOB_WHITE_png, EmbeddedResources::KAVRO_KNOB_WHITE_pngSize)
                          .rescaled (96, 96);
    auto slider = std::make_unique<InteractiveSlider>();
    slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // The range has to come before the value, because a JUCE slider clamps to the range in force:
    // with the default of 0 to 10, the 250 would be cut to 10.
    slider->setRange (1.0, 1000.0);
    slider->setValue (250.0, juce::dontSendNotification);
    slider->valueFontHeight = 21.0f;
    slider->setColour (juce::Slider::textBoxTextColourId, Palette::accent);
    // Brings up the readout without a drag, after its font height and colour are set.
    slider->showValueNow();
    return staged (std::move (look), std::move (slider), 112, 112);
}

// A fader's entry capsule open over its caption, with a value typed.
class CapsuleScene : public juce::Component
{
public:
    CapsuleScene()
    {
        caption.setText ("OUT", juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centred);
        caption.setFont (jostFont (26.0f));
        // The slider keeps a plain pointer to the label, which this scene owns.
        slider.valueLabel = &caption;
        slider.valueLabelRestText = "OUT";
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        addAndMakeVisible (slider);
        addAndMakeVisible (caption);
        setSize (120, 64);
        // One pixel row for the slider keeps its own drawing almost out of the picture. The
        // caption fills y 12 to 52 of the 64.
        slider.setBounds (0, 0, 120, 1);
        caption.setBounds (0, 12, 120, 40);
        // Opens the capsule through the same handler that a real double click reaches, once label
        // and bounds are in place.
        slider.mouseDoubleClick (mouseEvent (slider, {}));
        // If no capsule opened, the scene simply shows the caption.
        if (auto* capsule = slider.getCapsule())
        {
            // The false keeps the editor from reporting the change to its listeners, so the text
            // stands as if still being typed.
            capsule->getEditor().setText ("-6.5", false);
            // Stopped before the alpha is set, so that no later timer callback can change it.
            capsule->stopTimer();
            capsule->setAlpha (1.0f);
        }
    }

    // Members are destroyed in reverse order, the caption before the slider. Closing the editors
    // here happens while the label the slider points to still exists.
    ~CapsuleScene() override { slider.closeInlineEditors(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1c1c1cu)); }

private:
    InteractiveSlider slider;
    juce::Label caption;
};

// Built on the first call and kept from then on. It stores only functions, so no component exists
// until a maker runs. Entries that take arguments are wrapped in lambdas; the capsule scene skips
// sized() because it sets its size in its constructor.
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
        { "stage-button-off", [] { return stageButton (false, false); } },
        { "stage-button-off-hot", [] { return stageButton (false, true); } },
        { "stage-button-on", [] { return stageButton (true, false); } },
        { "stage-button-on-hot", [] { return stageButton (true, true); } },
        { "fader-thumb", thumbFader },
        { "knob-readout", knobReadout },
        { "entry-capsule", [] { return std::unique_ptr<juce::Component> (std::make_unique<CapsuleScene>()); } },
    };
    return widgets;
}
} // namespace

// The names come out sorted, since they are the keys of a std::map.
juce::StringArray galleryWidgetNames()
{
    juce::StringArray names;
    for (const auto& entry : gallery())
        names.add (entry.first);
    return names;
}

// The name must match exactly, including case. An unknown one gives null, which the caller has to
// check.
std::unique_ptr<juce::Component> makeGalleryWidget (const juce::String& name)
{
    const auto found = gallery().find (name);
    return found != gallery().end() ? found->second() : nullptr;
}
} // namespace kavro::test::ui
