/*
 * Implements the test helpers for pictures, time and input. The picture functions render a
 * component into an ARGB image and compare or store its pixels. DesktopWindow puts a borrowed
 * component on the desktop and feeds its peer: moves, presses, drags and releases share send(),
 * which remembers the position and buttons for the next call, while the wheel and keys go to the
 * peer directly.
 */
#include "common/ui/UiHarness.h"

namespace kavro::test::ui
{
juce::Image snapshot (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale)
        .convertedToFormat (juce::Image::ARGB);
}

bool renderToPng (juce::Component& component, const juce::File& file, float scale)
{
    const auto image = snapshot (component, scale);
    // A juce::FileOutputStream appends to an existing file, so an old picture would stay in front
    // of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

void keepSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("KAVRO_UI_SNAPSHOT_DIR", {});

    // Without a folder name this does nothing; an existing folder counts as created.
    if (folder.isEmpty() || ! juce::File (folder).createDirectory())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (out.openedOk())
        png.writeImageToStream (image, out);
}

juce::Colour pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool closeColours (juce::Colour a, juce::Colour b)
{
    // At alpha 0 the colour channels show nothing and are ignored. Alpha 0 against alpha 1 is a
    // mismatch, though the two are within 2.
    if (a.getAlpha() == 0 || b.getAlpha() == 0)
        return a.getAlpha() == b.getAlpha();

    const auto near = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= 2; };
    return near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue())
        && near (a.getAlpha(), b.getAlpha());
}

int countPixels (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area)
{
    // Emptiness is tested before clipping: an area wholly outside the image counts 0 pixels, not
    // the whole image. An area 20 wide starting at x = 90 of a 100 wide image is cut to 10
    // columns.
    area = area.isEmpty() ? image.getBounds() : area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y) == colour ? 1 : 0;

    return count;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

//==============================================================================
ManualClock::ManualClock (juce::uint32 startMs)
    : nowMs (startMs),
      clockOverride ([this] { return nowMs; })
{
}

void pumpMessages (int milliseconds)
{
    // Blocks the caller meanwhile, and has to run on the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

//==============================================================================
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                             juce::ModifierKeys mods, bool wasDragged)
{
    // The event doubles as its own mouse-down, with the same time and position. A handler that
    // measures the distance from the press gets zero, even when wasDragged is set.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component, &component, now, position, now, 1, wasDragged };
}

//==============================================================================
bool hasDisplay()
{
    // The variable is tested first, so the desktop is asked only where a display is named.
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
        && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

DesktopWindow::DesktopWindow (juce::Component& content)
    : component (content)
{
    component.setVisible (true);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    // Lets the messages from opening the window be handled before a test sends input.
    pumpMessages (50);
}

DesktopWindow::~DesktopWindow()
{
    // The test may have taken the component off the desktop itself. The component is not owned, so
    // it is only detached here.
    if (component.isOnDesktop())
        component.removeFromDesktop();
}

juce::ComponentPeer& DesktopWindow::peer() const
{
    // There is a peer only while the component is on the desktop, so input can be sent only during
    // that time.
    auto* p = component.getPeer();
    jassert (p != nullptr);
    return *p;
}

void DesktopWindow::send (juce::Point<float> position, juce::ModifierKeys buttons)
{
    // press() and release() act at this position, and dragTo() repeats these buttons.
    mousePosition = position;
    heldButtons = buttons;
    // JUCE asks the system where the pointer is (Component::isMouseOver), so it goes there too.
    juce::Desktop::setMousePosition (component.localPointToGlobal (position).roundToInt());
    // Keyboard modifiers come from the process-wide state, as they do from the X event loop.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                               .withFlags (buttons.getRawFlags());
    // Event times are made up and rise by 20 ms an event, whatever the real time. A first click
    // moves at 20, presses at 40 and releases at 60.
    eventTime += 20;
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                             juce::ModifierKeys::currentModifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, eventTime);
}

// JUCE tells the kind of event from the change in buttons: none held makes a move or ends a press,
// the same ones at a new place make a drag. So moveTo() during a press also releases the button.
void DesktopWindow::moveTo (juce::Point<float> position)    { send (position, {}); }
void DesktopWindow::press (juce::ModifierKeys buttons)      { send (mousePosition, buttons); }
void DesktopWindow::dragTo (juce::Point<float> position)    { send (position, heldButtons); }
void DesktopWindow::release()                               { send (mousePosition, {}); }

void DesktopWindow::click (juce::Point<float> position, juce::ModifierKeys buttons)
{
    // The move comes first, as press() and release() take their position from it.
    moveTo (position);
    press (buttons);
    release();
}

void DesktopWindow::wheel (juce::Point<float> position, float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    // This bypasses send(), so the remembered position stays: a press() after wheel() goes to
    // where the last move or drag ended.
    juce::Desktop::setMousePosition (component.localPointToGlobal (position).roundToInt());
    eventTime += 20;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, eventTime, details);
}

bool DesktopWindow::keyPress (const juce::KeyPress& key)
{
    return peer().handleKeyPress (key);
}
} // namespace kavro::test::ui
