#pragma once

// Helpers for testing components: headless where possible (paint into images, drive the
// handlers, step clocks and timers by hand), on a real window under xvfb-run where not.
#include "ui/AnimationClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kavro::test::ui
{
//==============================================================================
// Pictures

// Paints the component and its children into a new ARGB image, at the given scale. As with
// JUCE's createComponentSnapshot, the component's own alpha is ignored (its children's is not).
juce::Image snapshot (juce::Component& component, float scale = 1.0f);

// Renders the component into a PNG file; false when the file could not be written.
bool renderToPng (juce::Component& component, const juce::File& file, float scale = 1.0f);

// Writes the image as <name>.png into the folder named by KAVRO_UI_SNAPSHOT_DIR, when set, so
// that anyone can look at what a test saw.
void keepSnapshot (const juce::Image& image, const juce::String& name);

// A pixel as stored, not premultiplied.
juce::Colour pixelAt (const juce::Image& image, int x, int y);

// Equal but for the renderer's rounding of blended colours: every channel within 2. A fully
// transparent colour matches only another fully transparent one.
bool closeColours (juce::Colour a, juce::Colour b);

// How many pixels of the area (the whole image by default) have exactly this colour.
int countPixels (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {});

// True when every pixel of the two images is equal (same size required).
bool samePixels (const juce::Image& a, const juce::Image& b);

//==============================================================================
// Time

// Replaces the animation clock with one that moves only when told to.
class ManualClock
{
public:
    explicit ManualClock (juce::uint32 startMs = 1000);

    juce::uint32 now() const noexcept { return nowMs; }
    void advance (juce::uint32 ms) noexcept { nowMs += ms; }

private:
    juce::uint32 nowMs;
    AnimationClock::ScopedOverride clockOverride;
};

// Runs the message loop for the given time, so that timers and async calls are delivered.
void pumpMessages (int milliseconds);

//==============================================================================
// Headless mouse events, to pass straight to a component's handlers.

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                             juce::ModifierKeys mods = {}, bool wasDragged = false);

inline juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
inline juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

//==============================================================================
// Real windows (need a display: run under xvfb-run)

bool hasDisplay();

// Puts a component on the desktop in a window of its own and sends it input through its peer,
// the way the windowing system does: the whole JUCE mouse and keyboard path runs.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& content);
    ~DesktopWindow();

    juce::ComponentPeer& peer() const;

    void moveTo (juce::Point<float> position);
    void press (juce::ModifierKeys buttons = leftButton());
    void dragTo (juce::Point<float> position);
    void release();
    void click (juce::Point<float> position, juce::ModifierKeys buttons = leftButton());
    void wheel (juce::Point<float> position, float deltaY);
    bool keyPress (const juce::KeyPress& key);

private:
    void send (juce::Point<float> position, juce::ModifierKeys buttons);

    juce::Component& component;
    juce::Point<float> mousePosition;
    juce::ModifierKeys heldButtons;
    juce::int64 eventTime = 0;
};
} // namespace kavro::test::ui
