/*
 * Keeps the window at one of the scale steps. setScalePercent() records a pending step and asks
 * the owner for its size; the timer then compares the real window sizes with the steps. Two
 * matching ticks in a row make the step current and committed, while 1500 ms without a match ends
 * the request. resized() turns the size the host grants into one transform for content and button.
 * The same timer drives the menu's fade, so code that speeds it up must also bring it back to the
 * idle period.
 */
#include "rescale/Surface.h"

#include "rescale/SurfaceMenu.h"
#include "rescale/UserSettingsFile.h"
#include "ui/AnimationClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qorRescale
{
namespace
{
bool isStep (int percent)
{
    for (auto step : Surface::steps)
        if (step == percent)
            return true;
    return false;
}

juce::int64 overlapArea (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    const auto overlap = a.getIntersection (b);
    // Widened before multiplying, so the area of a large desktop can't overflow an int.
    return (juce::int64) overlap.getWidth() * overlap.getHeight();
}
} // namespace

Surface::Screen Surface::desktopScreen()
{
    Screen desktop;
    desktop.isOnScreen = [] (const juce::Component& c)
    {
        return c.isShowing() && c.getTopLevelComponent()->getPeer() != nullptr;
    };
    desktop.displays = []
    {
        juce::Array<Display> list;
        for (auto& d : juce::Desktop::getInstance().getDisplays().displays)
            list.add ({ d.totalArea, d.userArea });
        return list;
    };
    return desktop;
}

Surface::Surface (std::unique_ptr<juce::Component> contentToOwn, const juce::String& appName, const juce::Font& rowFont,
                  SizeRequest sizeRequest, Screen screenToUse)
    : screen (std::move (screenToUse)),
      content (std::move (contentToOwn)),
      settingsName ("Rescale-" + appName),
      font (rowFont),
      onSizeRequest (std::move (sizeRequest))
{
    addAndMakeVisible (*content);
    content->setTopLeftPosition (0, 0);
    // The size the content arrives with counts as 100 percent; componentMovedOrResized() compares
    // later sizes with it.
    baseWidth = content->getWidth();
    baseHeight = content->getHeight();
    content->addComponentListener (this);

    addAndMakeVisible (resizeButton);
    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.setMouseClickGrabsKeyboardFocus (false);
    resizeButton.onClick = [this] { showMenu(); };
    resizeButton.setTooltip ("Interface size");

    readCommittedPercent();
    startTimer (idlePeriodMs);
}

Surface::~Surface()
{
    stopTimer();
    // Closed while the content that holds the box and the look it uses are still alive.
    closeMenuNow();
    content->removeComponentListener (this);
}

juce::PropertiesFile::Options Surface::getSettingsOptions() const
{
    return Qorvane::UserSettingsFile::options (settingsName, "settings");
}

void Surface::readCommittedPercent()
{
    const auto saved = Qorvane::UserSettingsFile::read (getSettingsOptions()).getIntValue ("percent", 0);
    // A missing value reads as 0, which is no step, so it falls back to 100 just as a stray 120
    // would.
    committedPercent = isStep (saved) ? saved : 100;
}

void Surface::writeCommittedPercent()
{
    Qorvane::UserSettingsFile::store (getSettingsOptions(), "percent", currentPercent);
}

juce::Point<int> Surface::sizeFor (int percent) const
{
    // Rounds down: 75 percent of 850 x 601 is 637 x 450. Requests and detection share this
    // function, so they agree on the rounding.
    return { content->getWidth() * percent / 100, content->getHeight() * percent / 100 };
}

bool Surface::isOnScreen() const
{
    return screen.isOnScreen (*this);
}

void Surface::resized()
{
    applyScale();
}

void Surface::applyScale()
{
    const auto cw = content->getWidth(), ch = content->getHeight();

    // Hosts may size the view 0 x 0 first: a zero scale would be singular, so keep the last one.
    if (cw < 1 || ch < 1 || getWidth() < 1 || getHeight() < 1)
        return;

    // The smaller ratio keeps the whole content visible without distortion when the host's size
    // has other proportions.
    const auto s = juce::jmin ((float) getWidth() / (float) cw, (float) getHeight() / (float) ch);
    const auto transform = juce::AffineTransform::scale (s);
    content->setTransform (transform);
    resizeButton.setTransform (transform);
    // In content units, before the transform: 8 units from the right edge and 6 from the bottom at
    // any scale.
    resizeButton.setBounds (cw - 36, ch - 34, 28, 28);
}

void Surface::setScalePercent (int percent, bool persist)
{
    // 75 is the floor and is taken without a fit check, so there is always a step to request.
    int step = 75;

    if (isStep (percent))
    {
        // Climbs to the largest step that fits without passing the requested one: asking for 200
        // where only 150 fits gives 150.
        for (auto candidate : { 100, 150, 200 })
            if (candidate <= percent && isScaleAllowed (candidate))
                step = candidate;
    }
    else if (isScaleAllowed (100))
    {
        step = 100;
    }

    // All request state is set before onSizeRequest(), since the owner may resize the window
    // inside that call.
    pendingPercent = step;
    persistPending = persist;
    confirmedOnce = false;
    requestTimeMs = AnimationClock::now();

    const auto size = sizeFor (step);
    onSizeRequest (size.x, size.y);
}

bool Surface::isScaleAllowed (int percent) const
{
    // With nothing to measure yet, each step passes; checkFit() catches a step that is too large
    // once the window shows.
    if (! isOnScreen())
        return true;

    const auto bounds = getScreenBounds();
    const auto displays = screen.displays();

    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0 || displays.isEmpty())
        return true;

    // The display the window overlaps most; the later one wins a tie.
    const Display* best = nullptr;
    // Starting below zero lets the first display win even with no overlap, so best is not null
    // after the loop.
    juce::int64 bestArea = -1;

    for (auto& d : displays)
    {
        const auto area = overlapArea (d.totalArea, bounds);
        if (area >= bestArea)
        {
            bestArea = area;
            best = &d;
        }
    }

    // Screen pixels per Surface unit: hosts scale the editor with a transform.
    const double k = getWidth() > 0 ? (double) bounds.getWidth() / getWidth() : 1.0;
    // Leaves 32 px of width and 72 px of height free. A user area of 1366 x 728 leaves 1334 x 656:
    // content of 800 x 600 fits at 100 percent, but at 150 it needs 900 px of height and is
    // refused.
    const auto availableWidth = juce::jmax (best->userArea.getWidth() - 32, 0);
    const auto availableHeight = juce::jmax (best->userArea.getHeight() - 72, 0);

    return availableWidth * 100.0 >= (double) (content->getWidth() * percent) * k
        && availableHeight * 100.0 >= (double) (content->getHeight() * percent) * k;
}

int Surface::detectCurrentScalePercent() const
{
    // outer is the component holding this Surface, container the host side around it. A step
    // counts only when both have its size, which shows that the host followed the request and the
    // editor did not just resize itself.
    auto* outer = getParentComponent();
    auto* container = outer != nullptr ? outer->getParentComponent() : nullptr;

    if (container == nullptr || ! isOnScreen())
        return 0;

    const juce::Point<int> outerSize { outer->getWidth(), outer->getHeight() };
    auto containerSize = outerSize;

    if (dynamic_cast<juce::AudioProcessorEditor*> (outer) != nullptr && ! detectByOwnSize)
    {
        // Converted to the outer component's coordinates, which takes out a transform the host has
        // put on the editor.
        const auto area = outer->getLocalArea (container, container->getLocalBounds());
        containerSize = { area.getWidth(), area.getHeight() };
    }

    for (auto step : steps)
    {
        const auto expected = sizeFor (step);
        // The container may be 1 px off through rounding, the outer size may not. For a step of
        // 1200 x 900, a container of 1201 x 900 passes.
        if (std::abs (containerSize.x - expected.x) <= 1 && std::abs (containerSize.y - expected.y) <= 1
            && outerSize == expected)
            return step;
    }

    return 0;
}

void Surface::timerCallback()
{
    // Comes before the screen check, because a menu whose window has gone off screen is closed in
    // there.
    runMenuSteps();

    if (! isOnScreen())
        return;

    const auto detected = detectCurrentScalePercent();

    if (pendingPercent != 0)
    {
        if (detected == pendingPercent)
        {
            // The first match only arms the confirmation; a size the host changes again before the
            // next tick is not committed.
            if (! confirmedOnce)
            {
                confirmedOnce = true;
                return;
            }
            onConfirmed (detected);
        }
        else if (! onUnconfirmed (detected))
        {
            return;
        }
    }
    else if (detected != 0)
    {
        currentPercent = detected;
    }

    checkFit();
}

void Surface::onConfirmed (int detected)
{
    // Must precede the write, which stores currentPercent.
    currentPercent = committedPercent = detected;
    pendingPercent = 0;

    if (persistPending)
        writeCommittedPercent();

    persistPending = false;
}

// A detection that differs from the request: false while the host still has time to apply it.
bool Surface::onUnconfirmed (int detected)
{
    confirmedOnce = false;

    if (AnimationClock::elapsedSince (requestTimeMs, AnimationClock::now()) < giveUpMs)
        return false;

    pendingPercent = 0;
    persistPending = false;

    // The host may have settled on another step; that one is adopted. Otherwise the last known
    // step is requested again, without becoming pending, so a refusing host isn't asked in a loop.
    if (detected != 0)
        currentPercent = detected;

    if (currentPercent != 0)
    {
        const auto size = sizeFor (currentPercent);
        onSizeRequest (size.x, size.y);
    }

    return true;
}

// Shrinks once when the current step stops fitting the display; the shrink is never saved.
void Surface::checkFit()
{
    if (currentPercent > 75 && ! isScaleAllowed (currentPercent))
    {
        if (! autoShrunk)
        {
            // Latched until the current step fits again. Without it, a host that refuses the
            // smaller size would be asked anew after each timeout.
            autoShrunk = true;
            closeMenu();
            setScalePercent (currentPercent, false);
        }
        return;
    }

    if (currentPercent != 0 && isScaleAllowed (currentPercent))
        autoShrunk = false;
}

void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (menuBox != nullptr && &component == menuBox.get())
    {
        pinMenuBox();
        return;
    }

    // Only a new content size goes on from here, as it changes the window size that belongs to
    // each step.
    if (&component != content.get() || ! wasResized
        || (content->getWidth() == baseWidth && content->getHeight() == baseHeight))
        return;

    baseWidth = content->getWidth();
    baseHeight = content->getHeight();
    closeMenuNow();
    // Closing the menu in mid-fade would otherwise leave the timer at the fade's 16 ms.
    startTimer (idlePeriodMs);
    // Keeps the step in force, a pending one first, and passes persistPending on so that a choice
    // not yet confirmed is still saved.
    setScalePercent (pendingPercent != 0 ? pendingPercent : currentPercent != 0 ? currentPercent : committedPercent,
                     persistPending);
    // If the window already has the requested size, no resized() follows, so the scale is worked
    // out here.
    applyScale();
}
} // namespace qorRescale
