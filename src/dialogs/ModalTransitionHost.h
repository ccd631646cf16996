#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Qorvane::ui
{
// Covers its parent, dims what lies behind with translucent black and fades a content in and
// out over 250 ms (smoothstep, on the animation clock). However many hosts are stacked in one
// parent, one of them owns the dim and paints it; the others hand it over as they come and go.
class ModalTransitionHost : public juce::Component,
                            public juce::Timer
{
public:
    explicit ModalTransitionHost (std::unique_ptr<juce::Component> contentToOwn);
    ~ModalTransitionHost() override;

    // Starts the fade-in, continuing from the dim an older host shows (that host gives it up).
    void beginAppear();

    // Starts the fade-out once; onDone runs when it has completed and may delete this host.
    void beginDismiss (std::function<void()> onDone);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    juce::Component* getContent() const noexcept { return content.get(); }
    float getDimLevel() const noexcept { return dimLevel; }
    bool isDismissing() const noexcept { return dismissing; }
    bool ownsTheDim() const noexcept { return ownsDim; }

    static constexpr juce::uint32 fadeMs = 250;
    static constexpr int frameMs = 16;
    static constexpr float maxDimAlpha = 0.55f;

protected:
    std::unique_ptr<juce::Component> content;

private:
    void startFade();
    void takeDimFrom (ModalTransitionHost& other);

    std::function<void()> onDismissed;
    juce::uint32 fadeStartMs = 0;
    float contentStartAlpha = 0.0f;
    float dimStart = 0.0f;
    float dimLevel = 0.0f;
    bool dismissing = false;
    bool ownsDim = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace Qorvane::ui
