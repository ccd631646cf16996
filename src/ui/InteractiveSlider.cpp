/*
 * Adds a timed value readout to a JUCE slider, in one of two forms chosen by valueLabel. With a
 * label, a press starts a numbered cycle of phases that labelTimerStep advances by clock time;
 * without one, the value appears at once and overlayTimerStep fades it after the release. Both
 * share the component's single timer and overlayAlpha, which also tells valueChanged and paint
 * whether the value is showing. An open in-place entry suspends the readout.
 */
#include "ui/InteractiveSlider.h"

#include "ui/AnimationClock.h"
#include "ui/EmbeddedTypefaces.h"

#include <cmath>

InteractiveSlider::InteractiveSlider()
{
    // JUCE's own text box is off, as the value is shown by the label or painted over the slider.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

InteractiveSlider::~InteractiveSlider()
{
    closeInlineEditors();
    stopTimer();
}

//==============================================================================
SliderValueText::Format InteractiveSlider::textFormat() const
{
    return { SliderValueText::roleOf (*this), integerDisplay, decimalPlaces };
}

juce::Colour InteractiveSlider::textColour() const
{
    return findColour (juce::Slider::textBoxTextColourId);
}

// The attachment installs text functions of its own: these texts are the slider's, not theirs.
juce::String InteractiveSlider::getTextFromValue (double value)
{
    return SliderValueText::fromValue (value, textFormat());
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    return SliderValueText::toValue (text, getValue(), getMinimum(), getMaximum(), textFormat());
}

juce::Font InteractiveSlider::valueFont (const juce::String& familyName, float height, int styleFlags)
{
    const auto family = familyName.toLowerCase();

    // Jost ignores the style flags. For Montserrat the bold flag selects the bold typeface instead
    // of restyling the font, which would lose the embedded typeface.
    if (family.contains ("jost"))
        return jostFont (height);
    if (family.contains ("montserrat"))
        return (styleFlags & juce::Font::bold) != 0 ? montserratBoldFont (height) : montserratFont (height);
    return juce::Font (familyName, height, styleFlags);
}

//==============================================================================
void InteractiveSlider::updateDragSensitivity (const juce::MouseEvent& e)
{
    // The figure is the number of pixels for a full sweep, so with Shift the same movement changes
    // the value an eighth as much (500 against 4000). It is set before the base class handles the
    // event, and on each drag event, so Shift can be pressed or let go midway.
    setMouseDragSensitivity (e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    updateDragSensitivity (e);
    juce::Slider::mouseDown (e);
    // Ends a hold or fade left from an earlier release, which would otherwise hide the value
    // during this press.
    stopTimer();
    overlayFading = false;

    // Without a label no timer runs during the drag, so the value stays at full strength until
    // mouseUp starts the hold.
    if (valueLabel != nullptr)
        startValueLabelCycle();
    else
        showValueNow();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    updateDragSensitivity (e);
    juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (valueLabel != nullptr)
    {
        if (labelPhase == 0)
            startValueLabelCycle();

        // Must follow startValueLabelCycle, which clears the flag; set earlier, it would be lost
        // and the readout would wait in phase 3 for another release.
        mouseReleased = true;

        // The hold is counted from the release, however long the drag took.
        if (labelPhase == 3)
            enterLabelPhase (4);

        startTimer (labelTimerMs);
        return;
    }

    showValueNow();
    // The first tick comes after 2500 ms and starts the 500 ms fade, so the painted value is gone
    // about three seconds after the release.
    startTimer (overlayHoldMs);
}

//==============================================================================
void InteractiveSlider::showValueNow()
{
    // Starts no timer and leaves labelPhase alone, so the value stays until something else starts
    // the timer.
    stopTimer();
    overlayFading = false;
    overlayAlpha = 1.0f;

    if (valueLabel != nullptr)
    {
        showLabelText (getTextFromValue (getValue()), 1.0f);
        valueLabel->setVisible (true);
    }

    repaint();
}

void InteractiveSlider::startValueLabelCycle()
{
    if (valueLabel == nullptr)
        return;

    // A press while the value is held after a release keeps it showing: back to held, and the
    // hold starts again at the next release.
    if (labelPhase == 4 && valueLabel->getAlpha() >= 0.99f && overlayAlpha >= 0.99f)
    {
        mouseReleased = false;
        enterLabelPhase (3);
        startTimer (labelTimerMs);
        return;
    }

    // From any other phase the cycle starts over with the label at full alpha, even if the value
    // was half faded.
    showRestText (1.0f);
    // Zero also stops valueChanged from writing the value over the caption while the caption fades
    // out.
    overlayAlpha = 0.0f;
    mouseReleased = false;
    enterLabelPhase (1);
    startTimer (labelTimerMs);
}

void InteractiveSlider::enterLabelPhase (int phase)
{
    labelPhase = phase;
    // Each phase measures its time from its own start, so every change that needs timing has to go
    // through here.
    labelPhaseStartMs = AnimationClock::now();
}

void InteractiveSlider::setLabelAlpha (float alpha)
{
    // The caller must have checked that valueLabel is set. The alpha is rounded to steps of 1/255.
    valueLabel->setAlpha ((float) juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f) / 255.0f);
}

void InteractiveSlider::showLabelText (const juce::String& text, float alpha)
{
    valueLabel->setText (text, juce::dontSendNotification);
    setLabelAlpha (alpha);
}

void InteractiveSlider::showRestText (float alpha)
{
    // Without a rest text the label keeps the text it has, and only its alpha changes.
    if (valueLabelRestText.isNotEmpty())
        valueLabel->setText (valueLabelRestText, juce::dontSendNotification);
    setLabelAlpha (alpha);
}

//==============================================================================
void InteractiveSlider::timerCallback()
{
    if (valueLabel != nullptr)
        labelTimerStep();
    else
        overlayTimerStep();
}

void InteractiveSlider::labelTimerStep()
{
    if (inlineEditActive)
    {
        stopTimer();
        return;
    }

    const auto e = (float) AnimationClock::elapsedSince (labelPhaseStartMs, AnimationClock::now());

    // Phases: 1 caption fades out, 2 value fades in, 3 value held while pressed, 4 value held
    // after release, 5 value fades out, 6 caption fades in, 0 idle. After a quick click the whole
    // cycle takes 100 + 50 + 2500 + 100 + 50 = 2800 ms, plus up to a tick or so per phase, because
    // a phase ends only on a tick.
    switch (labelPhase)
    {
        case 1:
            if (e >= (float) captionFadeOutMs)
            {
                // The text is swapped at alpha 0, so the change from caption to value is not seen.
                showLabelText (getTextFromValue (getValue()), 0.0f);
                enterLabelPhase (2);
            }
            else
            {
                setLabelAlpha (1.0f - e / (float) captionFadeOutMs);
            }
            overlayAlpha = 0.0f;
            break;

        case 2:
            if (e >= (float) valueFadeInMs)
            {
                setLabelAlpha (1.0f);
                overlayAlpha = 1.0f;
                // A release during the fade-in skips phase 3, and the hold starts here.
                enterLabelPhase (mouseReleased ? 4 : 3);
            }
            else
            {
                setLabelAlpha (e / (float) valueFadeInMs);
                overlayAlpha = e / (float) valueFadeInMs;
            }
            break;

        case 3:
        case 4:
            setLabelAlpha (1.0f);
            overlayAlpha = 1.0f;

            if (labelPhase == 3 && mouseReleased)
                enterLabelPhase (4);
            else if (labelPhase == 4 && e >= (float) valueHoldMs)
                enterLabelPhase (5);
            break;

        case 5:
            if (e >= (float) valueFadeOutMs)
            {
                // The caption returns at alpha 0 too, and overlayAlpha drops to 0 so that later
                // value changes leave it alone.
                showRestText (0.0f);
                overlayAlpha = 0.0f;
                enterLabelPhase (6);
            }
            else
            {
                setLabelAlpha (1.0f - e / (float) valueFadeOutMs);
                overlayAlpha = 1.0f - e / (float) valueFadeOutMs;
            }
            break;

        case 6:
            if (e >= (float) captionFadeInMs)
            {
                setLabelAlpha (1.0f);
                // Back to idle; a start time is not needed, as the timer stops.
                labelPhase = 0;
                stopTimer();
            }
            else
            {
                setLabelAlpha (e / (float) captionFadeInMs);
            }
            break;

        default:
            stopTimer();
            break;
    }

    repaint();
}

// The first call comes at the end of the hold after a release; the fade then runs on a faster timer.
void InteractiveSlider::overlayTimerStep()
{
    const auto now = AnimationClock::now();

    if (! overlayFading)
    {
        overlayFading = true;
        overlayFadeStartMs = now;
        startTimer (overlayFadeTimerMs);
        return;
    }

    const auto elapsed = AnimationClock::elapsedSince (overlayFadeStartMs, now);
    // 125 ms into the 500 ms fade, the alpha is 0.75.
    overlayAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - (float) elapsed / (float) overlayFadeMs);

    if (elapsed >= overlayFadeMs)
    {
        stopTimer();
        overlayFading = false;
        overlayAlpha = 0.0f;
    }

    repaint();
}

//==============================================================================
void InteractiveSlider::valueChanged()
{
    repaint();

    // While the readout shows, it follows the value (host automation included).
    if (! inlineEditActive && valueLabel != nullptr && overlayAlpha > 0.0f)
        valueLabel->setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    // overlayAlpha follows the label's cycle as well, so showValueOverlay decides whether a slider
    // with a label also paints its value.
    if (! showValueOverlay || inlineEditActive || overlayAlpha <= 0.0f)
        return;

    const auto colour = textColour();
    // Scales the colour's own alpha instead of replacing it: 200 at an overlayAlpha of 0.5 becomes
    // 100.
    const auto alpha = juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * overlayAlpha));
    g.setColour (colour.withAlpha ((juce::uint8) alpha));
    g.setFont (valueFont (valueFontName, valueFontHeight, valueFontStyle));

    // A font height of 26 gives a strip 32 high; in a slider 100 high it starts at y = 34.
    const auto h = juce::roundToInt (valueFontHeight + 6.0f);
    g.drawFittedText (getTextFromValue (getValue()), 0, (getHeight() - h) / 2, getWidth(), h,
                      juce::Justification::centred, 1);
}
