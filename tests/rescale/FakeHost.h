#pragma once

#include "common/StubProcessor.h"
#include "common/ui/UiHarness.h"
#include "rescale/Editor.h"
#include "ui/EmbeddedTypefaces.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavro::test::rescale
{
using kavro::test::StubProcessor;

// A display too small for any scale above 75 %.
inline const qorRescale::Surface::Display tiny { { 0, 0, 600, 400 }, { 0, 0, 600, 400 } };

// An editor of the main editor's design size.
inline std::unique_ptr<juce::AudioProcessorEditor> designSizedEditor (juce::AudioProcessor& processor)
{
    auto editor = std::make_unique<juce::GenericAudioProcessorEditor> (processor);
    editor->setSize (800, 480);
    return editor;
}

// The host's window without a real one: a container that holds the shell and follows its size
// requests (or not), a switch for "on screen with a peer", and a display list.
class FakeHost : private juce::ComponentListener
{
public:
    explicit FakeHost (juce::Array<qorRescale::Surface::Display> displayList = { { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } } })
        : displays (std::move (displayList))
    {
        container.setTopLeftPosition (40, 60);
    }

    ~FakeHost() override
    {
        if (editor != nullptr)
            editor->removeComponentListener (this);
    }

    // Builds the shell as createEditor does and puts it into the container.
    qorRescale::Editor& open()
    {
        editor = std::make_unique<qorRescale::Editor> (processor, designSizedEditor (processor), "Kavro",
                                                       montserratFont (18.0f), screen());
        container.addAndMakeVisible (*editor);
        editor->addComponentListener (this);
        followEditor();
        return *editor;
    }

    qorRescale::Surface::Screen screen()
    {
        qorRescale::Surface::Screen s;
        s.isOnScreen = [this] (const juce::Component&) { return onScreen; };
        s.displays = [this] { return displays; };
        return s;
    }

    qorRescale::Surface& surface() { return editor->getSurface(); }

    void tick() { surface().timerCallback(); }

    void ticks (int count, juce::uint32 msEach = 200)
    {
        for (int i = 0; i < count; ++i)
        {
            clock.advance (msEach);
            tick();
        }
    }

    void followEditor()
    {
        if (appliesSizes)
            container.setSize (juce::roundToInt ((float) editor->getWidth() * hostScale) + extraWidth,
                               juce::roundToInt ((float) editor->getHeight() * hostScale) + extraHeight);
    }

    // A host that scales the editor by a transform, as setScaleFactor does.
    void scaleEditor (float factor)
    {
        hostScale = factor;
        editor->setTransform (juce::AffineTransform::scale (factor));
        followEditor();
    }

    kavro::test::ui::ManualClock clock;
    StubProcessor processor;
    juce::Component container;
    std::unique_ptr<qorRescale::Editor> editor;
    juce::Array<qorRescale::Surface::Display> displays;
    bool onScreen = true;
    bool appliesSizes = true;
    float hostScale = 1.0f;
    int extraWidth = 0, extraHeight = 0;

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            followEditor();
    }
};

inline juce::File scaleSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Qorvane/Rescale-Kavro.settings");
}

// Writes the scale setting as the shell writes it.
void saveScalePercent (const juce::String& percent);
// The saved "percent", empty when there is no file or key.
juce::String savedScalePercent();
} // namespace kavro::test::rescale
