/*
 * Gives the dialog tests an owner that counts the calls made to it, and the means to run its
 * hosts' fades without a message loop. runFades() moves the manual clock frame by frame and calls
 * the hosts' timers itself, settle() repeats that until no timer runs, and greyAtCorner() reads
 * the resulting dim from a rendered picture.
 */
#include "DialogTestSupport.h"

namespace kavro::test::dialogs
{
StubOwner::StubOwner()
    : QorDialog::DialogOwner (static_cast<juce::Component&> (*this))
{
    setSize (800, 480);
}

void StubOwner::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void StubOwner::dismissPresetCallout()
{
    ++calloutDismissals;
    presetCallout.deleteAndZero();
}

// Passing true to toFront() also asks for keyboard focus, so keys go to the top dialog.
void StubOwner::refreshOverlayOrder()
{
    ++overlayRefreshes;

    if (topDialog != nullptr)
        topDialog->toFront (true);
}

// Records the key and returns false, so it counts as unused and can travel on.
bool StubOwner::keyPressed (const juce::KeyPress& key)
{
    keysReachingOwner.push_back (key);
    return false;
}

// Gives null for an index past the end and for an entry of another type.
QorDialog::EmbeddedDialogHost* StubOwner::host (size_t index) const
{
    return index < dialogHosts.size() ? dynamic_cast<QorDialog::EmbeddedDialogHost*> (dialogHosts[index].get()) : nullptr;
}

QorDialog::EmbeddedDialogHost* StubOwner::newestHost() const
{
    return dialogHosts.empty() ? nullptr : host (dialogHosts.size() - 1);
}

std::vector<QorDialog::EmbeddedDialogHost*> StubOwner::hosts() const
{
    std::vector<QorDialog::EmbeddedDialogHost*> result;
    for (size_t i = 0; i < dialogHosts.size(); ++i)
        result.push_back (host (i));
    return result;
}

void runFades (StubOwner& owner, ui::ManualClock& clock, int ms, const std::function<void()>& eachFrame)
{
    for (int elapsed = 0; elapsed < ms; elapsed += Qorvane::ui::ModalTransitionHost::frameMs)
    {
        // The last frame is cut short so that the clock moves by exactly `ms`: with 16 ms frames,
        // 250 ms would be 15 full frames and one of 10.
        clock.advance ((juce::uint32) juce::jmin (Qorvane::ui::ModalTransitionHost::frameMs, ms - elapsed));

        // The hosts are gathered first because a timer call can end a fade and delete its host,
        // which changes the owner's list. A SafePointer turns null in that case, and the host is
        // skipped.
        std::vector<juce::Component::SafePointer<QorDialog::EmbeddedDialogHost>> running;
        for (auto* h : owner.hosts())
            if (h->isTimerRunning())
                running.emplace_back (h);

        for (auto& h : running)
            if (h != nullptr)
                h->timerCallback();

        if (eachFrame)
            eachFrame();
    }
}

void settle (StubOwner& owner, ui::ManualClock& clock)
{
    // Bounds the wait to 100 frames, so a timer that never stops cannot hang the test.
    for (int guard = 0; guard < 100; ++guard)
    {
        const auto hosts = owner.hosts();
        if (std::none_of (hosts.begin(), hosts.end(), [] (auto* h) { return h->isTimerRunning(); }))
            return;
        runFades (owner, clock, Qorvane::ui::ModalTransitionHost::frameMs);
    }
}

int greyAtCorner (StubOwner& owner)
{
    const auto image = owner.createComponentSnapshot ({ 0, 0, 2, 2 }, true, 1.0f).convertedToFormat (juce::Image::ARGB);
    // White under a black dim is neutral grey, so the red channel stands for all three.
    return image.getPixelAt (0, 0).getRed();
}
} // namespace kavro::test::dialogs
