/*
 * Turns a processor reading into two animated LED columns. Each tick checks whether audio still
 * runs, passes the reading through the subclass's targetFor and follow, and lets mapLevelToLeds
 * ease the brightnesses that paint draws. The LED rectangles are worked out in resized, so
 * painting does no layout. Ticks and painting share these arrays without a lock and therefore
 * belong on the message thread.
 */
#include "editor/KavroMeterBar.h"

#include "processor/KavroAudioProcessor.h"

#include <limits>

KavroMeterBar::KavroMeterBar (const KavroAudioProcessor& p, const LedThresholds& t, float rest, bool down)
    : processor (&p),
      thresholds (t),
      restDb (rest),
      downward (down),
      displayedDb { rest, rest },
      lastBlockCount (p.getMeterBlockCount())
{
    QorUiTicker::getInstance().addClient (this);
}

KavroMeterBar::~KavroMeterBar()
{
    QorUiTicker::getInstance().removeClient (this);
}

// The sixth and every later tick without a new audio block counts as silence.
bool KavroMeterBar::isSilent() noexcept
{
    const auto count = processor->getMeterBlockCount();
    if (count != lastBlockCount)
    {
        lastBlockCount = count;
        staleTicks = 0;
        return false;
    }

    // Tested before the count is raised: the first five stale ticks see 0 to 4, the sixth sees 5.
    const bool silent = staleTicks >= silentAfterTicks;
    if (staleTicks < std::numeric_limits<int>::max())
        ++staleTicks;
    return silent;
}

void KavroMeterBar::tick()
{
    const bool silent = isSilent();
    const bool stereo = processor->getTotalNumOutputChannels() >= 2;
    bool changed = false;

    for (int ch = 0; ch < 2; ++ch)
    {
        // With fewer than two output channels both columns read channel 0. Silence only changes
        // the target; follow still sets the pace of the return to rest.
        const auto target = silent ? restDb : targetFor (read (*processor, stereo ? ch : 0));
        auto& shown = displayedDb[(size_t) ch];
        shown = follow (shown, target);
        // The call stands left of the || so that the right column is still updated when the left
        // one has already changed.
        changed = mapLevelToLeds (thresholds, shown, ledLevels[(size_t) ch], downward) || changed;
    }

    if (changed)
        repaint();
}

void KavroMeterBar::resized()
{
    const auto aw = (float) juce::jmax (getWidth() - 2, 0);
    const auto ah = (float) juce::jmax (getHeight() - 2, 0);
    // 276 = 15 LEDs of 17 px with 14 gaps of 1.5 px: the full size.
    const auto s = juce::jmin (ah / 276.0f, 1.0f);
    // Only the height scales the LEDs. At 40 x 278, s is 1 and the pair of columns is 35.5 wide,
    // so x0 is 2.25 and y0 is 1.
    const auto led = 17.0f * s, gap = 1.5f * s, pitch = led + gap;
    const auto x0 = (aw - (2.0f * led + gap)) / 2.0f + 1.0f;
    const auto y0 = (ah - ((float) numMeterLeds * led + (float) (numMeterLeds - 1) * gap)) / 2.0f + 1.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numMeterLeds; ++i)
        {
            // LED 0, which has the first threshold, sits in the top row when downward and in row
            // 14, the bottom, otherwise.
            const auto row = downward ? i : numMeterLeds - 1 - i;
            ledBounds[(size_t) ch][(size_t) i] = { x0 + (float) ch * pitch, y0 + (float) row * pitch, led, led };
        }
}

void KavroMeterBar::paint (juce::Graphics& g)
{
    for (int i = 0; i < numMeterLeds; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto r = ledBounds[(size_t) ch][(size_t) i].reduced (0.08f);
            // The unlit square goes down first, so a partly lit LED blends with it.
            g.setColour (unlitColour.withAlpha ((juce::uint8) 0xE6));
            g.fillRect (r);

            const auto b = juce::jlimit (0.0f, 1.0f, ledLevels[(size_t) ch][(size_t) i]);
            if (b > 0.001f)
            {
                g.setColour (litColour (i).withAlpha (b >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (b * 255.0f)));
                g.fillRect (r);
            }
        }
}
