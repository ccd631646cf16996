// BarButton on a real window, driven through its peer like the windowing system would.
#include "common/ui/UiHarness.h"
#include "ui/BarButton.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

class BarButtonWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves before the window is made, and the test body does not run.
        // TearDown still does, and resetting the empty pointer there is harmless.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";

        button.setBounds (0, 0, 120, 40);
        button.setClickingTogglesState (true);
        button.onClick = [this] { ++clicks; };
        button.onPopupClick = [this] (const juce::MouseEvent&) { ++popupClicks; };
        window = std::make_unique<DesktopWindow> (button);
    }

    void TearDown() override
    {
        window.reset();
        // The current modifiers are a static of JUCE, so a Ctrl left set here would turn clicks in
        // later tests into popup clicks.
        juce::ModifierKeys::currentModifiers = {};
    }

    const juce::Point<float> centre { 60.0f, 20.0f };
    BarButton button { "A", montserratFont (18.0f) };
    std::unique_ptr<DesktopWindow> window;
    int clicks = 0, popupClicks = 0;
};

TEST_F (BarButtonWindow, LeftClickTogglesAndClicks)
{
    window->click (centre);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (popupClicks, 0);
}

TEST_F (BarButtonWindow, RightClickAndControlClickOnlyReportThePopup)
{
    window->click (centre, rightButton());

    // Ctrl is held through the global modifiers, as a real keyboard would do it, while the click
    // itself brings just the left button.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    window->click (centre, leftButton());

    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (popupClicks, 2);
}

TEST_F (BarButtonWindow, PopupPressThenDragIsNotDrawnAsPressed)
{
    window->moveTo (centre);
    window->press (rightButton());
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
    // Still inside the button. A juce::Button works out its state afresh on a drag and would show
    // itself pressed here, so the popup press has to be remembered until the release.
    window->dragTo ({ 70.0f, 22.0f });
    EXPECT_NE (button.getState(), juce::Button::buttonDown);

    window->release();
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());

    // The next ordinary click works as always.
    window->click (centre);
    EXPECT_EQ (clicks, 1);
}

TEST_F (BarButtonWindow, HoverFollowsTheMouseOnTheSharedTicker)
{
    window->moveTo (centre);
    EXPECT_TRUE (QorUiTicker::getInstance().isRegistered (&button));
    // There is no manual clock in this fixture: the ticker runs in real time from the message
    // loop, and 400 leaves room for the fade of 250 ms.
    pumpMessages (400);
    EXPECT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_FALSE (QorUiTicker::getInstance().isRegistered (&button));

    window->moveTo ({ 300.0f, 300.0f });
    pumpMessages (400);
    EXPECT_EQ (button.getHoverAmount(), 0.0f);
}
} // namespace
