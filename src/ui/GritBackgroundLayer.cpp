/*
 * Paints a base picture and, above it, an overlay whose opacity the timer moves along a straight
 * line. The opacity is worked out from clock time, so late ticks make the fade coarser but not
 * slower. The timer stops itself at the target.
 */
#include "ui/GritBackgroundLayer.h"

#include "ui/AnimationClock.h"

GritBackgroundLayer::GritBackgroundLayer()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

GritBackgroundLayer::~GritBackgroundLayer()
{
    stopTimer();
    baseImage = {};
    overlayImage = {};
}

void GritBackgroundLayer::fadeOverlayTo (float target)
{
    fadeFrom = overlayOpacity;
    fadeTo = target;
    fadeStartMs = AnimationClock::now();
    startTimer (timerIntervalMs);
}

void GritBackgroundLayer::timerCallback()
{
    const auto elapsed = (float) AnimationClock::elapsedSince (fadeStartMs, AnimationClock::now());
    const auto t = juce::jlimit (0.0f, 1.0f, elapsed / (float) juce::jmax (fadeDurationMs, 1));
    // Fading from 0.4 to 1.0 over 250 ms, 125 ms gives t = 0.5 and an opacity of 0.7.
    overlayOpacity = fadeFrom + (fadeTo - fadeFrom) * t;

    if (t >= 1.0f)
        stopTimer();

    repaint();
}

void GritBackgroundLayer::paint (juce::Graphics& g)
{
    if (baseImage.isValid())
        drawStretched (g, baseImage);
    else
        g.fillAll (juce::Colour { 0xff1c1c1cu });

    if (overlayImage.isValid() && overlayOpacity > 0.001f)
    {
        // Restores the context's opacity after the overlay is drawn.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (juce::jlimit (0.0f, 1.0f, overlayOpacity));
        drawStretched (g, overlayImage);
    }
}

void GritBackgroundLayer::drawStretched (juce::Graphics& g, const juce::Image& image) const
{
    // Divides by the image's size, so the image must be valid; paint checks that before both
    // calls.
    const auto scaleX = (float) getWidth() / (float) image.getWidth();
    const auto scaleY = (float) getHeight() / (float) image.getHeight();
    g.drawImageTransformed (image, juce::AffineTransform::scale (scaleX, scaleY));
}
