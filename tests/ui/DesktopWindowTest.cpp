// The window harness itself: wheel, keyboard focus and placement reach a component the way
// they do from the windowing system.
#include "common/ui/UiHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

struct Recorder : juce::Component
{
    Recorder()
    {
        // Without this the component would refuse the focus, and the key test could not start.
        setWantsKeyboardFocus (true);
        setBounds (0, 0, 200, 100);
    }

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override { wheelDelta += wheel.deltaY; }
    // Returning true marks the key as used, which is what the window's keyPress hands back in the
    // key test.
    bool keyPressed (const juce::KeyPress& key) override { keys.add (key); return true; }
    void mouseDown (const juce::MouseEvent& e) override { downAt = e.position; }

    float wheelDelta = 0.0f;
    juce::Array<juce::KeyPress> keys;
    // Lies outside the component, so a press that never arrives can't be mistaken for a real
    // position.
    juce::Point<float> downAt { -1.0f, -1.0f };
};

class DesktopWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        window = std::make_unique<DesktopWindow> (recorder);
    }

    Recorder recorder;
    // Declared after the recorder, so the window is gone before the component it shows.
    std::unique_ptr<DesktopWindow> window;
};

TEST_F (DesktopWindowTest, DeliversWheelEventsWhereThePointerIs)
{
    window->wheel ({ 50.0f, 50.0f }, 0.25f);
    window->wheel ({ 60.0f, 50.0f }, -0.5f);
    // The recorder adds up the deltas: 0.25 - 0.5 = -0.25. Losing one of the two events, or its
    // sign, gives another sum.
    EXPECT_FLOAT_EQ (recorder.wheelDelta, -0.25f);
}

TEST_F (DesktopWindowTest, DeliversKeysToTheFocusedComponent)
{
    recorder.grabKeyboardFocus();
    ASSERT_TRUE (recorder.hasKeyboardFocus (false));

    EXPECT_TRUE (window->keyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    // commandModifier is Cmd on macOS and Ctrl elsewhere, so the check with isCommandDown holds on
    // each platform.
    EXPECT_TRUE (window->keyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_EQ (recorder.keys.size(), 2);
    EXPECT_EQ (recorder.keys[0], juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (recorder.keys[1].getModifiers().isCommandDown());
}

TEST_F (DesktopWindowTest, PlacesTheWindowOnTheDesktopAndClicksInLocalCoordinates)
{
    EXPECT_TRUE (recorder.isOnDesktop());
    EXPECT_TRUE (recorder.isShowing());
    // The argument true limits the area to the usable part of the displays, without task bars and
    // the like.
    EXPECT_TRUE (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (recorder.getScreenBounds()));

    window->click ({ 30.0f, 40.0f });
    // The position arrives relative to the recorder, wherever on the desktop the window was put.
    EXPECT_EQ (recorder.downAt, juce::Point<float> (30.0f, 40.0f));
}
} // namespace
