/*
 * Drives the button's colour fades with a manual clock and hand-fired ticker callbacks, so no test
 * waits for real time. A test changes the toggle or held state, ticks once to let the button
 * notice the new target and start its fade, then advances the clock and ticks again to read the
 * colours. That first tick is needed because a fade's time runs from the tick that notices the
 * change. The ticker is a singleton shared by all tests, so a button has to leave it when
 * destroyed.
 */
#include "common/ui/UiHarness.h"
#include "ui/AnimatedKavroTextButton.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;
using Pair = AnimatedKavroTextButton::ColourPair;

// Each pair is the background and then the text. On and off stand for the toggle state, hot and
// rest for whether the button is held.
const Pair offRest { Palette::buttonFace, Palette::textDim };
const Pair offHot { juce::Colours::white, Palette::nearBlack };
const Pair onRest { Palette::accent, juce::Colours::white };
const Pair onHot { juce::Colours::white, Palette::accent };

class AnimatedKavroTextButtonTest : public ::testing::Test
{
protected:
    AnimatedKavroTextButtonTest()
    {
        button.setSize (100, 40);
        button.setClickingTogglesState (true);
        tickAfter (0);   // the first tick shows the state the owner set
    }

    // The clock moves before the callback, so the tick sees the new time. A tick after 0 ms still
    // has an effect: it picks up a changed state.
    void tickAfter (juce::uint32 ms)
    {
        clock.advance (ms);
        QorUiTicker::getInstance().timerCallback();
    }

    Pair current() const { return { button.currentBackground, button.currentText }; }

    // Holds the button down (hot) or lets it go, as a press does.
    void hold (bool down) { button.setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal); }

    // Members are built in order of declaration and destroyed in reverse, so the clock is there
    // before the button and outlives it.
    ManualClock clock;
    AnimatedKavroTextButton button { "WARM" };
};

TEST_F (AnimatedKavroTextButtonTest, ColourTableByToggleAndHot)
{
    // The button isn't reset between cases, so each fade starts from the colours the case before
    // ended on.
    const struct { bool on, held; Pair expected; } cases[] = {
        { false, false, offRest }, { false, true, offHot }, { true, false, onRest }, { true, true, onHot },
    };

    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        hold (c.held);
        EXPECT_EQ (button.targetColours(), c.expected) << c.on << c.held;
        tickAfter (0);
        tickAfter (250);
        EXPECT_EQ (current(), c.expected) << "a fade ends exactly on the target";
        EXPECT_FALSE (button.isFading());
    }
}

TEST_F (AnimatedKavroTextButtonTest, FadeFollowsTheSmoothstepCurve)
{
    ASSERT_EQ (current(), offRest);
    hold (true);
    tickAfter (0);
    EXPECT_EQ (current(), offRest) << "a fade starts from the colours shown";

    tickAfter (125);   // t = 0.5: smoothstep 0.5
    EXPECT_EQ (button.currentBackground, offRest.face.interpolatedWith (offHot.face, 0.5f));
    EXPECT_EQ (button.currentText, offRest.text.interpolatedWith (offHot.text, 0.5f));

    tickAfter (125);
    EXPECT_EQ (current(), offHot);
    EXPECT_FALSE (button.isFading());
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&button)) << "registered for its whole life";
}

TEST_F (AnimatedKavroTextButtonTest, RetargetMidFadeStartsAFullFadeFromTheColoursReached)
{
    hold (true);
    tickAfter (0);
    // At 100 of 250 ms, t is 0.4 and the curve gives 0.16 * 2.2 = 0.352, so the colours lie
    // clearly between both ends.
    tickAfter (100);
    const auto reached = current();
    ASSERT_NE (reached, offRest);
    ASSERT_NE (reached, offHot);

    hold (false);
    // The new fade starts at this tick, not at the release 16 ms earlier. It is therefore still
    // running after 234 ms more and ends with the last 16, as 234 + 16 = 250.
    tickAfter (16);
    EXPECT_EQ (current(), reached) << "the new fade begins where the old one stood";

    tickAfter (234);
    EXPECT_TRUE (button.isFading()) << "a full 250 ms, not what was left";
    // s is 0.936, and the smoothstep makes it about 0.988.
    const auto s = 234.0f / 250.0f;
    EXPECT_EQ (button.currentBackground, reached.face.interpolatedWith (offRest.face, s * s * (3.0f - 2.0f * s)));

    tickAfter (16);
    EXPECT_EQ (current(), offRest);
}

TEST_F (AnimatedKavroTextButtonTest, ToggleWhileHeldKeepsTheFaceWhiteAndFadesTheText)
{
    hold (true);
    tickAfter (0);
    tickAfter (250);
    button.setToggleState (true, juce::dontSendNotification);
    tickAfter (0);
    tickAfter (125);
    // Both hot pairs have a white background, so the toggle changes the text colour alone.
    EXPECT_EQ (button.currentBackground, juce::Colours::white);
    EXPECT_EQ (button.currentText, Palette::nearBlack.interpolatedWith (Palette::accent, 0.5f));
}

TEST_F (AnimatedKavroTextButtonTest, IdleTicksChangeNothing)
{
    tickAfter (300);
    EXPECT_FALSE (button.isFading());
    const auto before = current();
    for (int i = 0; i < 5; ++i)
        tickAfter (16);
    EXPECT_EQ (current(), before);
}

TEST (AnimatedKavroTextButton, FirstTickSnapsToTheStateSetAfterConstruction)
{
    // The fixture isn't used here because its constructor already fires the first tick, the very
    // one under test.
    ManualClock clock;
    AnimatedKavroTextButton button ("fx");
    EXPECT_EQ ((Pair { button.currentBackground, button.currentText }), offRest) << "no fade at creation";

    button.setToggleState (true, juce::dontSendNotification);   // as the attachment does
    QorUiTicker::getInstance().timerCallback();
    EXPECT_EQ ((Pair { button.currentBackground, button.currentText }), onRest) << "the editor opens showing it on";
    EXPECT_FALSE (button.isFading());
}

TEST (AnimatedKavroTextButton, LeavesTheTickerWhenDestroyed)
{
    auto button = std::make_unique<AnimatedKavroTextButton> ("tube");
    // Keeps the address to ask the ticker about once the button is gone; it must not be
    // dereferenced after the reset.
    auto* raw = button.get();
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (raw));
    button.reset();
    EXPECT_FALSE (QorUiTicker::getInstance().isRegistered (raw));
}
} // namespace
