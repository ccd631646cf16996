// InteractiveSlider: typing a value in place.
#include "ui/InlineEditLabel.h"
#include "ui/InteractiveSlider.h"

#include <cmath>

// Two editors exist: a capsule laid over valueLabel when the slider has one, otherwise a text
// label inside the slider itself. inlineEditActive turns a further double-click during an entry
// into a no-op.
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Not juce::Slider's: its double-click would jump to the default the attachment set.
    if (inlineEditActive)
        return;

    if (valueLabel != nullptr)
    {
        // onCommit and onCancel clear inlineEditActive, but capsule stays set until onClosed. This
        // second test keeps another capsule from opening in between.
        if (capsule == nullptr)
            openCapsule();
    }
    else
    {
        openLabelEntry();
    }
}

void InteractiveSlider::applyEnteredText (const juce::String& text)
{
    auto newValue = getValueFromText (text.trim());

    if (newValue == 0.0)
        newValue = 0.0;   // never -0

    // An unchanged value opens no gesture at all, so confirming the old number leaves the host
    // undisturbed.
    if (newValue != getValue())
    {
        // The attachment only tells the host of changes inside a gesture, as JUCE's text box does.
        const juce::Slider::ScopedDragNotification gesture (*this);
        // Sent synchronously so that listeners hear of the change before the gesture object is
        // destroyed and ends the gesture.
        setValue (newValue, juce::sendNotificationSync);
    }
}

//==============================================================================
void InteractiveSlider::openCapsule()
{
    // The label's timer stops before its phase and alpha are reset, so no tick can work on a
    // half-reset state. valueLabel must not be null here; mouseDoubleClick has checked it.
    stopTimer();
    labelPhase = 0;
    mouseReleased = false;
    overlayAlpha = 0.0f;
    inlineEditActive = true;
    valueLabel->setAlpha (0.0f);

    auto* entry = new InlineInputCapsule();
    capsule = entry;

    entry->onCommit = [this] (const juce::String& text)
    {
        // The value is applied first because the label text below is built from getValue().
        // valueLabel is tested again since this runs long after the check that opened the capsule.
        applyEnteredText (text);
        inlineEditActive = false;

        if (valueLabel == nullptr)
            return;

        showLabelText (getTextFromValue (getValue()), 0.0f);
        overlayAlpha = 0.0f;
        mouseReleased = true;
        enterLabelPhase (2);
        startTimer (labelTimerMs);
    };

    // Cancelling leaves the value alone and goes to the rest text at phase 6, where a commit shows
    // the new value at phase 2.
    entry->onCancel = [this]
    {
        inlineEditActive = false;

        if (valueLabel == nullptr)
            return;

        showRestText (0.0f);
        enterLabelPhase (6);
        startTimer (labelTimerMs);
    };

    entry->onClosed = [this] { capsule = nullptr; };

    // getBounds() is relative to the label's parent, so the capsule is opened in that parent to
    // land on the label.
    auto* parent = valueLabel->getParentComponent();
    entry->begin (parent != nullptr ? *parent : *this, valueLabel->getBounds(), textColour());
}

void InteractiveSlider::openLabelEntry()
{
    inlineEditActive = true;
    overlayAlpha = 0.0f;
    repaint();

    // Held by a raw pointer while open: finishLabelEntry hands it to deferredEditors, or
    // closeInlineEditors deletes it.
    auto* label = new InlineEditLabel (textColour(), valueFontHeight, valueFontName, valueFontStyle);
    addAndMakeVisible (label);

    const auto h = juce::roundToInt (valueFontHeight) + 2;
    label->setBounds (0, juce::jmax ((getHeight() - h) / 2, 0), getWidth(), h);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, textColour());
    label->setJustificationType (juce::Justification::centred);
    label->setFont (valueFont (valueFontName, valueFontHeight, valueFontStyle));
    label->setText ({}, juce::dontSendNotification);
    label->setEditable (true, true, true);
    label->onEditorHide = [this, label] { finishLabelEntry (*label); };
    label->showEditor();

    if (auto* editor = label->getCurrentTextEditor())
    {
        editor->setText ({}, false);
        editor->setHighlightedRegion ({});
        editor->grabKeyboardFocus();
        editor->setMultiLine (false);
        editor->setReturnKeyStartsNewLine (false);
        editor->setCaretVisible (true);
        editor->setColour (juce::CaretComponent::caretColourId, textColour());
        editor->setBorder ({});
        editor->setJustification (juce::Justification::centred);
        // Centres the line vertically by hand: a label 16 high with a font 13 high gives 1.5,
        // rounded to an indent of 2.
        editor->setIndents (0, juce::jmax ((int) std::round (((float) label->getHeight() - editor->getFont().getHeight()) / 2.0f), 0));
    }
}

// Runs inside the label's own editor callback: the label is only taken away here, and deleted later.
void InteractiveSlider::finishLabelEntry (InlineEditLabel& label)
{
    // Return leaves the typed text in the label; Escape and a click elsewhere leave it empty,
    // which changes nothing.
    applyEnteredText (label.getText());

    inlineEditActive = false;
    showValueNow();
    startTimer (overlayHoldMs);

    removeChildComponent (&label);
    label.setVisible (false);
    deferredEditors.add (std::unique_ptr<juce::Label> (&label));
}

// Drops whichever editor is open without applying its text. The callbacks are cleared before
// anything is hidden or deleted, so the teardown can't commit a value or restart the timer.
void InteractiveSlider::closeInlineEditors()
{
    if (auto* open = capsule.getComponent())
    {
        open->stopTimer();
        open->onCommit = nullptr;
        open->onCancel = nullptr;
        open->onClosed = nullptr;
        open->setVisible (false);
        delete open;
        capsule = nullptr;
    }

    // Counts down because removing a child shifts the indices of those after it.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        if (auto* label = dynamic_cast<InlineEditLabel*> (getChildComponent (i)))
        {
            // If this ran during removal, finishLabelEntry would pass the label to deferredEditors
            // and the delete below would free it a second time.
            label->onEditorHide = nullptr;
            label->setVisible (false);
            removeChildComponent (label);
            delete label;
        }
    }

    inlineEditActive = false;
    overlayAlpha = 0.0f;

    if (valueLabel != nullptr)
    {
        showRestText (1.0f);
        valueLabel->setVisible (true);
    }

    repaint();
    stopTimer();
}
