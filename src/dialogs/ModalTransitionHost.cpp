/*
 * Drives a dialog's fades from a timer. beginAppear and beginDismiss record the levels to start
 * from and the start time; timerCallback turns elapsed time into content alpha and dim level, then
 * stops and, after a dismissal, runs the callback. Hosts under the same parent find one another
 * among its children and pass on the right to paint the dim.
 */
#include "dialogs/ModalTransitionHost.h"

#include "ui/AnimationClock.h"
#include "ui/SmoothstepFade.h"

namespace Qorvane::ui
{
ModalTransitionHost::ModalTransitionHost (std::unique_ptr<juce::Component> contentToOwn)
    : content (std::move (contentToOwn))
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        content->setAlpha (0.0f);
    }
}

ModalTransitionHost::~ModalTransitionHost()
{
    stopTimer();
    setLookAndFeel (nullptr);
    onDismissed = nullptr;
    content.reset();
}

void ModalTransitionHost::takeDimFrom (ModalTransitionHost& other)
{
    // dimStart is set too, because a fade still running here works out each frame from it and
    // would overwrite dimLevel alone.
    dimLevel = dimStart = other.dimLevel;
    ownsDim = true;
    other.ownsDim = false;
    other.repaint();
}

void ModalTransitionHost::beginAppear()
{
    if (auto* parent = getParentComponent())
        for (auto* child : parent->getChildren())
            if (auto* other = dynamic_cast<ModalTransitionHost*> (child); other != nullptr && other != this && other->ownsDim)
                takeDimFrom (*other);

    dimLevel = dimStart;
    startFade();
}

void ModalTransitionHost::beginDismiss (std::function<void()> onDone)
{
    // A repeated call is dropped together with its onDone, which is then never run.
    if (dismissing)
        return;

    dismissing = true;
    onDismissed = std::move (onDone);
    // Taken from the present alpha so a dismissal during the fade-in does not jump: from 0.6, s =
    // 0.5 gives 0.3.
    contentStartAlpha = content != nullptr ? content->getAlpha() : 0.0f;
    dimStart = dimLevel;

    // The dim stays on screen at its level: the newest host still open below takes it over.
    if (auto* parent = getParentComponent(); parent != nullptr && ownsDim)
    {
        for (int i = parent->getNumChildComponents(); --i >= 0;)
        {
            if (auto* other = dynamic_cast<ModalTransitionHost*> (parent->getChildComponent (i));
                other != nullptr && other != this && ! other->dismissing)
            {
                other->takeDimFrom (*this);
                break;
            }
        }
    }

    if (content != nullptr)
        content->setEnabled (false);

    startFade();
}

void ModalTransitionHost::startFade()
{
    fadeStartMs = AnimationClock::now();
    startTimer (frameMs);
}

void ModalTransitionHost::timerCallback()
{
    const auto elapsed = (float) AnimationClock::elapsedSince (fadeStartMs, AnimationClock::now());
    const auto t = juce::jlimit (0.0f, 1.0f, elapsed / (float) fadeMs);
    const auto s = SmoothstepFade::shape (t);

    if (content != nullptr)
        content->setAlpha (dismissing ? (1.0f - s) * contentStartAlpha : s);

    dimLevel = dismissing ? (1.0f - s) * dimStart : dimStart + (1.0f - dimStart) * s;
    repaint();

    if (t < 1.0f)
        return;

    stopTimer();

    // The callback may delete this host: nothing of it is touched afterwards.
    if (dismissing && onDismissed != nullptr)
    {
        // Moved to a local, so the function outlives the host it may delete while it runs.
        const auto done = std::move (onDismissed);
        onDismissed = nullptr;
        done();
    }
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    // Two hosts painting a full dim of 0.55 would add up to about 0.8.
    if (ownsDim)
        g.fillAll (juce::Colours::black.withAlpha (dimLevel * maxDimAlpha));
}
} // namespace Qorvane::ui
