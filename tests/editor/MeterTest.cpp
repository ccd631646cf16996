/*
 * Tests the level and gain reduction meters, from the mapping of one value to LED brightnesses up
 * to painted pixels. Readings enter through publishMeters, and a ticker callback moves the
 * displayed value: it jumps to a louder level or a deeper reduction and falls back in limited
 * steps. mapLevelToLeds eases the LED brightnesses of a column towards their targets, one pass at
 * a time. The tests call the ticker by hand, so results depend on the number of ticks and not on
 * real time.
 */
#include "common/ui/UiHarness.h"
#include "editor/KavroGRBar.h"
#include "editor/KavroLEDBar.h"
#include "dsp/AudioEngine.h"
#include "processor/KavroAudioProcessor.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace kavro::test::ui;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

//==============================================================================
// One column in its steady state

LedLevels settle (const LedThresholds& thresholds, float value, bool downward)
{
    // Starts dark and maps the same value 200 times. A single pass already takes an LED from 0 to
    // 0.45 of full, so this is ample for the levels to stop moving.
    LedLevels levels {};
    for (int i = 0; i < 200; ++i)
        mapLevelToLeds (thresholds, value, levels, downward);
    return levels;
}

// Comparing with a full 1.0 works because a level close to its target is set to the target instead
// of creeping towards it.
int countLit (const LedLevels& levels)
{
    int lit = 0;
    for (auto b : levels)
        lit += b >= 1.0f ? 1 : 0;
    return lit;
}

struct LedCase
{
    const char* name;
    bool gainReduction;
    float value;
    int fullyLit;
    float partial; // brightness of the LED after the lit ones
};

class LedMapTest : public ::testing::TestWithParam<LedCase> {};

TEST_P (LedMapTest, SteadyBrightnesses)
{
    const auto& c = GetParam();
    const auto levels = settle (c.gainReduction ? KavroGRBar::thresholds : KavroLEDBar::thresholds, c.value, c.gainReduction);
    EXPECT_EQ (countLit (levels), c.fullyLit);
    for (int i = 0; i < c.fullyLit; ++i)
        EXPECT_FLOAT_EQ (levels[(size_t) i], 1.0f) << "LED " << i;
    // With all the LEDs lit there is no next one, and the index would be past the end.
    if (c.fullyLit < numMeterLeds)
    {
        EXPECT_NEAR (levels[(size_t) c.fullyLit], c.partial, 0.0005f);
    }
    for (int i = c.fullyLit + 1; i < numMeterLeds; ++i)
        EXPECT_FLOAT_EQ (levels[(size_t) i], 0.0f) << "LED " << i;
}

INSTANTIATE_TEST_SUITE_P (
    Values, LedMapTest,
    ::testing::Values (LedCase { "minus11", false, -11.0f, 11, 0.4743f },
                       LedCase { "minus12", false, -12.0f, 11, 0.0f },
                       LedCase { "plus6", false, 6.0f, 15, 0.0f },
                       LedCase { "belowAll", false, -100.0f, 0, 0.0f },
                       LedCase { "barelyPastMinus12", false, -11.9f, 11, 0.0f }, // smoothstep below 0.08: dark
                       LedCase { "grMinus30", true, -30.0f, 15, 0.0f },
                       LedCase { "grMinusQuarter", true, -0.25f, 0, 0.0f },
                       LedCase { "grMinusHalf", true, -0.5f, 1, 0.0f },
                       LedCase { "grMinus7", true, -7.0f, 7, 0.4743f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (LedMap, RisesFastFallsSlowAndSnaps)
{
    LedLevels levels {};
    // At 0 dB the last LED heads for 1. The first pass takes it from 0 to 0.45, and the first pass
    // of the fall keeps 0.85 of that, 0.3825. The return value tells whether there was a visible
    // change.
    EXPECT_TRUE (mapLevelToLeds (KavroLEDBar::thresholds, 0.0f, levels, false));
    EXPECT_FLOAT_EQ (levels[14], 0.45f);
    EXPECT_TRUE (mapLevelToLeds (KavroLEDBar::thresholds, -100.0f, levels, false));
    EXPECT_FLOAT_EQ (levels[14], 0.45f * 0.85f);

    levels.fill (0.999f);
    mapLevelToLeds (KavroLEDBar::thresholds, 0.0f, levels, false);
    EXPECT_FLOAT_EQ (levels[14], 1.0f) << "closer than 0.002 lands on the target";
}

TEST (LedMap, SteadyInputReportsNoVisibleChange)
{
    auto levels = settle (KavroLEDBar::thresholds, -11.0f, false);
    EXPECT_FALSE (mapLevelToLeds (KavroLEDBar::thresholds, -11.0f, levels, false));

    levels[11] -= 0.0025f; // moves back by less than the visible step
    EXPECT_FALSE (mapLevelToLeds (KavroLEDBar::thresholds, -11.0f, levels, false));
}

//==============================================================================
// The meters on a processor

class MeterTest : public ::testing::Test
{
protected:
    // Stands for one processed block. The reductions default to 0 dB, so a test of levels alone
    // leaves that meter at rest.
    void deliver (float left, float right, float grLeft = 0.0f, float grRight = 0.0f)
    {
        processor.publishMeters ({ { left, right }, { grLeft, grRight } });
    }

    void tick() { QorUiTicker::getInstance().timerCallback(); }

    KavroAudioProcessor processor;
    KavroLEDBar level { processor };
    KavroGRBar reduction { processor };
};

TEST_F (MeterTest, RegisteredWithTheTickerForTheirLife)
{
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&level));
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&reduction));
    {
        KavroLEDBar another (processor);
        EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&another));
    }
    // Two again after the inner scope: a meter that stayed registered would be called after its
    // deletion.
    EXPECT_EQ (QorUiTicker::getInstance().getNumClients(), 2);
}

TEST_F (MeterTest, RiseShowsAtOnceAndFallsRunPerTick)
{
    deliver (-3.0f, -60.0f, -20.0f, -1.0f);
    tick();
    EXPECT_FLOAT_EQ (level.getDisplayedDb (0), -3.0f);
    EXPECT_FLOAT_EQ (level.getDisplayedDb (1), -60.0f);
    EXPECT_FLOAT_EQ (reduction.getDisplayedDb (0), -20.0f);

    deliver (-10.0f, -60.5f, -10.0f, -0.7f);
    tick();
    // A tick lowers the level by at most 1.3125 dB and lets the reduction back by at most 0.6 dB.
    // So -3 goes to -4.3125 and -20 to -19.4, while -60 to -60.5 and -1 to -0.7 are shorter than a
    // step and end on the target.
    EXPECT_FLOAT_EQ (level.getDisplayedDb (0), -3.0f - 1.3125f);
    EXPECT_FLOAT_EQ (level.getDisplayedDb (1), -60.5f) << "the last small step lands on the target";
    EXPECT_FLOAT_EQ (reduction.getDisplayedDb (0), -19.4f);
    EXPECT_FLOAT_EQ (reduction.getDisplayedDb (1), -0.7f);
}

TEST_F (MeterTest, SilenceFromTheSixthTickWithoutABlock)
{
    deliver (0.0f, 0.0f, -30.0f, -30.0f);
    tick();
    for (int i = 1; i <= 5; ++i)
    {
        tick();
        EXPECT_FLOAT_EQ (level.getDisplayedDb (0), 0.0f) << "tick " << i << " without a block";
    }
    tick();
    EXPECT_FLOAT_EQ (level.getDisplayedDb (0), -1.3125f);
    EXPECT_FLOAT_EQ (reduction.getDisplayedDb (0), -29.4f);

    // The tick just checked is the first of the fall, so the count starts at 1. 65 / 1.3125 is
    // about 49.5, which makes 50 ticks.
    int ticks = 1;
    while (level.getDisplayedDb (0) > -65.0f)
    {
        tick();
        ++ticks;
    }
    EXPECT_EQ (ticks, 50) << "0 dBFS falls to -65 in about 50 ticks";

    deliver (-20.0f, -20.0f);
    tick();
    EXPECT_FLOAT_EQ (level.getDisplayedDb (0), -20.0f) << "a new block ends the silence";
}

struct ReadingCase
{
    const char* name;
    float levelIn, levelShown, reductionIn, reductionShown;
};

class MeterReadingTest : public MeterTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P (MeterReadingTest, OddValuesNeverReachTheLeds)
{
    const auto& c = GetParam();
    deliver (c.levelIn, c.levelIn, c.reductionIn, c.reductionIn);
    tick();
    EXPECT_FLOAT_EQ (level.getDisplayedDb (0), c.levelShown);
    EXPECT_FLOAT_EQ (reduction.getDisplayedDb (0), c.reductionShown);
}

// Levels are held within -100 to 6 dB and reductions within -60 to 0 dB. Minus infinity does not
// count as a very deep reduction: it reads 0, while a finite -100 reads -60.
INSTANTIATE_TEST_SUITE_P (Values, MeterReadingTest,
                          ::testing::Values (ReadingCase { "nan", nan, -100.0f, nan, 0.0f },
                                             ReadingCase { "plusInf", inf, 6.0f, inf, 0.0f },
                                             ReadingCase { "minusInf", -inf, -100.0f, -inf, 0.0f },
                                             ReadingCase { "tooLoud", 10.0f, 6.0f, 3.0f, 0.0f },
                                             ReadingCase { "tooDeep", -300.0f, -100.0f, -100.0f, -60.0f }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (MeterTest, PlusTenLightsEveryLed)
{
    for (int i = 0; i < 60; ++i)
    {
        // A block before each tick keeps the meter from falling into silence, and 60 ticks let the
        // LEDs settle. The 10 dB is shown as 6, which still lights the last LED.
        deliver (10.0f, 10.0f);
        tick();
    }
    EXPECT_EQ (countLit (level.getLedLevels (0)), 15);
}

TEST (MonoMeter, BothColumnsShowTheLeftChannel)
{
    KavroAudioProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    KavroLEDBar level (processor);
    KavroGRBar reduction (processor);
    // The right channel carries different values, -50 and 0, so a second column that read it would
    // fail here.
    processor.publishMeters ({ { -11.0f, -50.0f }, { -6.0f, 0.0f } });
    QorUiTicker::getInstance().timerCallback();
    EXPECT_FLOAT_EQ (level.getDisplayedDb (1), -11.0f);
    EXPECT_FLOAT_EQ (reduction.getDisplayedDb (1), -6.0f);
}

TEST_F (MeterTest, GeometryAt272Pixels)
{
    level.setSize (48, 272);
    reduction.setSize (48, 272);
    // One pixel of margin at each end leaves 270 of 272. Before scaling, 15 LEDs of 17 and 14 gaps
    // of 1.5 make 255 + 21 = 276, so s fits that stack to the height and an LED comes to about
    // 16.63.
    const auto s = 270.0f / 276.0f;
    const auto led = 17.0f * s, pitch = led + 1.5f * s;

    EXPECT_NEAR (level.getLedBounds (0, 0).getWidth(), 16.63f, 0.01f);
    EXPECT_NEAR (level.getLedBounds (0, 14).getY(), 1.0f, 0.001f) << "the top LED of the level meter is the last";
    EXPECT_NEAR (level.getLedBounds (0, 0).getBottom(), 271.0f, 0.001f) << "the LEDs fill the height exactly";
    EXPECT_NEAR (reduction.getLedBounds (0, 0).getY(), 1.0f, 0.001f);
    EXPECT_NEAR (reduction.getLedBounds (1, 1).getY(), 1.0f + pitch, 0.001f);
    EXPECT_NEAR (level.getLedBounds (1, 0).getX() - level.getLedBounds (0, 0).getX(), pitch, 0.001f);
    // The two columns and their gap, about 34.73 wide, are centred in the 46 pixels between the
    // margins: (46 - 34.73) / 2 + 1 is about 6.64.
    EXPECT_NEAR (level.getLedBounds (0, 0).getX(), (46.0f - (2.0f * led + 1.5f * s)) / 2.0f + 1.0f, 0.001f);
}

TEST_F (MeterTest, PaintsLitLedsInTheirColours)
{
    level.setSize (48, 272);
    reduction.setSize (48, 272);
    for (int i = 0; i < 60; ++i)
    {
        deliver (-11.0f, -11.0f, -11.0f, -11.0f);
        tick();
    }

    const auto levelImage = snapshot (level, 2.0f);
    const auto reductionImage = snapshot (reduction, 2.0f);
    {
        // Both meters on the editor's dark face, where they are seen.
        struct Backdrop : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (Palette::nearBlack); }
        } backdrop;
        backdrop.setSize (144, 288);
        reduction.setTopLeftPosition (8, 8);
        level.setTopLeftPosition (88, 8);
        backdrop.addAndMakeVisible (reduction);
        backdrop.addAndMakeVisible (level);
        keepSnapshot (snapshot (backdrop, 2.0f), "meters-minus11");
        backdrop.removeAllChildren();
    }

    // The snapshots are taken at twice the size, so meter coordinates are doubled to find a pixel.
    const auto centre = [] (const KavroMeterBar& m, int ch, int led) { return (m.getLedBounds (ch, led).getCentre() * 2.0f).toInt(); };
    EXPECT_EQ (pixelAt (levelImage, centre (level, 0, 0).x, centre (level, 0, 0).y), juce::Colours::white);
    EXPECT_EQ (pixelAt (reductionImage, centre (reduction, 1, 0).x, centre (reduction, 1, 0).y), juce::Colour (0xffea7993u));
    // At -11 dB 11 LEDs are full and the twelfth is partly lit, so index 14 shows the unlit
    // colour. Red gets a tolerance of 1 because the pixel is translucent and its colour can be
    // rounded when stored.
    const auto dark = pixelAt (levelImage, centre (level, 0, 14).x, centre (level, 0, 14).y);
    EXPECT_EQ (dark.getAlpha(), 0xe6) << "unlit";
    EXPECT_NEAR (dark.getRed(), 0x2d, 1);
}
} // namespace
