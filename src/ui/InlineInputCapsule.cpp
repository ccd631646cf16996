/*
 * Runs an entry field through fade-in, shown and closing, with fades timed by the clock. begin
 * attaches and focuses it; commit and cancel both lead to startClosing, and the closing state
 * makes later calls to either return at once. The last tick of the fade-out deletes the object, so
 * it must be created with new and not be owned elsewhere.
 */
#include "ui/InlineInputCapsule.h"

#include "ui/AnimationClock.h"
#include "ui/EmbeddedTypefaces.h"

InlineInputCapsule::InlineInputCapsule()
{
    setVisible (false);
    setAlpha (0.0f);
    setOpaque (false);
}

InlineInputCapsule::~InlineInputCapsule()
{
    stopTimer();
    // commit and cancel have normally removed the listener already; this covers a capsule
    // destroyed while still open.
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void InlineInputCapsule::begin (juce::Component& parent, juce::Rectangle<int> anchor, juce::Colour textColour)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    setVisible (true);
    // addChildComponent leaves visibility as it is, so the capsule joins the parent visible but
    // still at alpha 0.
    parent.addChildComponent (this);
    // The anchor is in the parent's coordinates. An anchor at x = 100, 80 wide, puts the left edge
    // at 100 + 40 - 32 = 108.
    setBounds (anchor.getX() + anchor.getWidth() / 2 - capsuleWidth / 2,
               anchor.getY() + anchor.getHeight() / 2 - capsuleHeight / 2,
               capsuleWidth, capsuleHeight);

    setUpEditor (textColour);

    state = fadingIn;
    startMs = AnimationClock::now();
    startTimer (timerIntervalMs);
    toFront (false);
    editor.grabKeyboardFocus();
}

void InlineInputCapsule::setUpEditor (juce::Colour textColour)
{
    const auto font = jostFont (fontHeight);
    // At a font height of 26 the field is 28 high and sits at y = (32 - 28) / 2 = 2.
    const auto h = juce::roundToInt (font.getHeight()) + 2;

    addAndMakeVisible (editor);
    editor.setBounds (8, juce::jmax ((capsuleHeight - h) / 2, 0), juce::jmax (capsuleWidth - 16, 0), h);
    editor.setOpaque (false);
    editor.setJustification (juce::Justification::centred);
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setScrollbarsShown (false);
    editor.setSelectAllWhenFocused (false);
    editor.setFont (font);

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        editor.setColour (id, juce::Colours::transparentBlack);
    for (auto id : { (int) juce::TextEditor::textColourId, (int) juce::CaretComponent::caretColourId,
                     (int) juce::TextEditor::highlightedTextColourId })
        editor.setColour (id, textColour);

    editor.setText ({}, false);
    editor.setCaretVisible (true);
    editor.onReturnKey = [this] { commit(); };
    editor.onEscapeKey = [this] { cancel(); };
    // Losing focus after a commit also arrives here, but cancel then finds the closing state and
    // does nothing.
    editor.onFocusLost = [this] { cancel(); };
}

void InlineInputCapsule::commit()
{
    if (state == closing)
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    const auto text = editor.getText().trim();
    startClosing();

    if (onCommit != nullptr)
        onCommit (text);
}

void InlineInputCapsule::cancel()
{
    if (state == closing)
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    startClosing();

    if (onCancel != nullptr)
        onCancel();
}

// Closing first: whatever the callback does (a value change, a focus move) can close nothing twice.
void InlineInputCapsule::startClosing()
{
    state = closing;
    startMs = AnimationClock::now();
    startTimer (timerIntervalMs);
}

void InlineInputCapsule::mouseDown (const juce::MouseEvent& e)
{
    // As a global listener it also receives clicks on other components, whose local positions
    // differ, so the test uses screen coordinates.
    if (! getScreenBounds().contains (e.getScreenPosition()))
        cancel();
}

void InlineInputCapsule::paint (juce::Graphics&)
{
}

void InlineInputCapsule::timerCallback()
{
    const auto elapsed = (float) AnimationClock::elapsedSince (startMs, AnimationClock::now());

    if (state == fadingIn)
    {
        const auto t = juce::jlimit (0.0f, 1.0f, elapsed / (float) fadeInMs);
        setFadeAlpha (t);

        if (t >= 1.0f)
        {
            state = shown;
            stopTimer();
        }
    }
    else if (state == closing)
    {
        const auto t = juce::jlimit (0.0f, 1.0f, elapsed / (float) fadeOutMs);
        setFadeAlpha (1.0f - t);

        if (t >= 1.0f)
        {
            stopTimer();

            if (onClosed != nullptr)
                onClosed();

            // Must stay the last step: no member may be touched afterwards. onClosed must not
            // delete the capsule itself, as that would delete it twice.
            delete this;
        }
    }
    else
    {
        // Once fully shown there is nothing to animate until startClosing starts the timer again.
        stopTimer();
    }
}

void InlineInputCapsule::setFadeAlpha (float alpha)
{
    setAlpha ((float) juce::roundToInt (alpha * 255.0f) / 255.0f);
}
