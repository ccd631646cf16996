#pragma once

#include "common/ui/UiHarness.h"
#include "dialogs/DialogOwner.h"
#include "dialogs/EmbeddedDialogHost.h"

#include <vector>

namespace kavro::test::dialogs
{
// Stands in for the editor: an 800 x 480 white component that owns the dialogs and counts
// the calls of its two hooks.
class StubOwner : public juce::Component,
                  public QorDialog::DialogOwner
{
public:
    StubOwner();

    void paint (juce::Graphics& g) override;
    void dismissPresetCallout() override;
    void refreshOverlayOrder() override;
    bool keyPressed (const juce::KeyPress& key) override;

    QorDialog::EmbeddedDialogHost* host (size_t index) const;
    QorDialog::EmbeddedDialogHost* newestHost() const;
    std::vector<QorDialog::EmbeddedDialogHost*> hosts() const;

    int calloutDismissals = 0;
    int overlayRefreshes = 0;
    std::vector<juce::KeyPress> keysReachingOwner;
};

// Runs every host's fade for `ms` milliseconds in 16 ms frames, as their timers would; a host
// removed during a frame is skipped. `eachFrame` runs after every frame.
void runFades (StubOwner& owner, ui::ManualClock& clock, int ms, const std::function<void()>& eachFrame = {});

// Runs the fades until every one of them has ended.
void settle (StubOwner& owner, ui::ManualClock& clock);

// The dim over a white background, as the grey value of the owner's top-left pixel.
int greyAtCorner (StubOwner& owner);
} // namespace kavro::test::dialogs
