/*
 * Runs a fade as a small state machine on the component's timer: the start methods set the fields,
 * and each tick moves either the fade-in or the fade-out one step. A finished fade-in stops at the
 * peak or turns into a fade-out, depending on holdMode, and a finished fade-out repeats or hides
 * the overlay. Progress counts ticks rather than clock time, so late ticks lengthen a fade.
 */
#include "ui/EphemeralOverlay.h"

#include "ui/PanelPainter.h"

namespace
{
constexpr float tickSeconds = 1.0f / 60.0f;

float fadeProgress (float elapsedSeconds, int durationMs)
{
    // A duration of zero or less counts as 1 ms, which avoids dividing by zero and completes the
    // fade on the first tick.
    const auto duration = (float) juce::jmax (durationMs, 1) / 1000.0f;
    return juce::jlimit (0.0f, 1.0f, elapsedSeconds / duration);
}
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
    setVisible (false);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::startFadeIn()
{
    startAlpha = 0.0f;
    elapsedSeconds = 0.0f;
    fadingOut = false;
    setAlpha (startAlpha);
    setVisible (true);
    toFront (false);
    startTimer (timerIntervalMs);
}

void EphemeralOverlay::startFlash (int inMs, int outMs, float peak, int pulses)
{
    holdMode = 0;
    fadeInMs = inMs;
    fadeOutMs = outMs;
    peakAlpha = peak;
    repeatsLeft = pulses;
    startFadeIn();
}

void EphemeralOverlay::startFadeOut()
{
    startAlpha = getAlpha();
    elapsedSeconds = 0.0f;
    fadingOut = true;
    startTimer (timerIntervalMs);
}

void EphemeralOverlay::timerCallback()
{
    elapsedSeconds += tickSeconds;

    if (fadingOut)
        fadeOutStep();
    else
        fadeInStep();
}

void EphemeralOverlay::fadeInStep()
{
    const auto t = fadeProgress (elapsedSeconds, fadeInMs);
    // With a 50 ms fade from 0 to 0.2, the second tick gives t of about 0.67 and alpha of about
    // 0.13.
    const auto alpha = startAlpha + (peakAlpha - startAlpha) * t;

    if (t >= 1.0f)
    {
        if (holdMode == 0)
        {
            fadingOut = true;
            elapsedSeconds = 0.0f;
            startAlpha = peakAlpha;
        }
        else
        {
            stopTimer();
        }
    }

    setFadeAlpha (alpha);
}

void EphemeralOverlay::fadeOutStep()
{
    const auto t = fadeProgress (elapsedSeconds, fadeOutMs);
    const auto alpha = startAlpha * (1.0f - t);

    if (t >= 1.0f)
    {
        // The count drops at the end of each fade-out. Starting with 2, the first end reads 2 and
        // fades in again; the second reads 1 and hides.
        const auto wasLeft = repeatsLeft--;

        if (holdMode == 0 && wasLeft >= 2)
        {
            fadingOut = false;
            elapsedSeconds = 0.0f;
            startAlpha = 0.0f;
            setVisible (true);
        }
        else
        {
            stopTimer();
            setVisible (false);
        }
    }

    setFadeAlpha (alpha);
}

void EphemeralOverlay::setFadeAlpha (float alpha)
{
    setAlpha ((float) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)) / 255.0f);
    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    // The panel look takes only the radius from this object; fillColour plays no part in it.
    if (panelStyle && corners.radius > 0.0f && corners.all())
    {
        PanelStyle style;
        style.cornerRadius = corners.radius;
        drawPanel (g, style, bounds);
        return;
    }

    fillRoundedCorners (g, fillColour, bounds, corners);
}
