/*
 * Implements a window that components can be shown in, clicked in and watched for repaints without
 * a windowing system. Putting the window on the desktop makes JUCE ask createNewPeer for a peer,
 * and the window keeps a pointer to it. Clicks enter through that peer's mouse handling, and
 * repaint requests collect in its list until takeRepaints empties it.
 */
#include "RecordingPeer.h"

namespace kavro::test::editor
{
class RecordingWindow::Peer : public juce::ComponentPeer
{
public:
    Peer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags) {}

    std::vector<juce::Rectangle<int>> repaints;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    // There is no frame, so converting only shifts by the window's corner: with the corner at (10,
    // 20), the local point (1, 2) is (11, 22) on the screen.
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::localToGlobal;
    using juce::ComponentPeer::globalToLocal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    // The point is local to the window, so it is tested against the bounds moved to the origin.
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    // Areas are stored in order of arrival, neither merged nor clipped, and nothing is painted for
    // them.
    void repaint (const juce::Rectangle<int>& area) override { repaints.push_back (area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

RecordingWindow::RecordingWindow (juce::Component& content)
{
    // Taken once from the content, which therefore needs its size before the window is built.
    setSize (content.getWidth(), content.getHeight());
    addAndMakeVisible (content);
    setVisible (true);
    addToDesktop (0);
}

RecordingWindow::~RecordingWindow()
{
    // Leaving the desktop deletes the peer. The content belongs to the caller and is only
    // detached.
    removeFromDesktop();
    removeAllChildren();
}

juce::ComponentPeer* RecordingWindow::createNewPeer (int styleFlagsToUse, void*)
{
    // JUCE's component machinery owns the returned peer; the member is a plain pointer to it.
    peer = new Peer (*this, styleFlagsToUse);
    return peer;
}

void RecordingWindow::click (juce::Point<float> position)
{
    // Three events make a click: a move without buttons to the position, the press and the
    // release.
    for (auto buttons : { juce::ModifierKeys {}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys {} })
    {
        // This setting is global in JUCE, so it has to agree with the event; the last round leaves
        // it without buttons.
        juce::ModifierKeys::currentModifiers = buttons;
        eventTime += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                eventTime);
    }
}

std::vector<juce::Rectangle<int>> RecordingWindow::takeRepaints()
{
    // The exchange hands over the list and leaves an empty one for the next call.
    return peer != nullptr ? std::exchange (peer->repaints, {}) : std::vector<juce::Rectangle<int>> {};
}
} // namespace kavro::test::editor
