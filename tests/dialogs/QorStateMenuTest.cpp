/*
 * Exercises the state menu through its four row buttons: what a click runs, how the rows share the
 * height, how they are styled and how they take right-button presses. Actions and the dismiss
 * callback write to one string log, so a single comparison covers which callbacks ran, how often
 * and in what order. Each test builds its own menu, and the log is declared first because the
 * callbacks refer to it.
 */
#include "common/ui/UiHarness.h"
#include "dialogs/QorStateMenu.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace kavro::test::ui;
using Menu = QorDialog::QorStateMenu;

// The menu as the editor fills it, every action logged.
std::unique_ptr<Menu> makeMenu (juce::StringArray& log)
{
    auto menu = std::make_unique<Menu> ("Copy A to B", "Copy state", "Paste state", "Reset to default");
    // The inner lambda copies the name but holds the log by reference, so the log has to outlive
    // the menu.
    const auto logging = [&log] (juce::String name) { return [&log, name] { log.add (name); }; };
    // The first pair of flags is set for the top row only and the last pair for the bottom row
    // only, in line with the rounded corners the style test expects.
    menu->setupButton (menu->copyToOtherButton, logging ("copy A to B"), true, true, false, false);
    menu->setupButton (menu->copyStateButton, logging ("copy state"), false, false, false, false);
    menu->setupButton (menu->pasteStateButton, logging ("paste state"), false, false, false, false);
    menu->setupButton (menu->resetButton, logging ("reset"), false, false, true, true);
    menu->onDismiss = [&log] { log.add ("dismiss"); };
    menu->setOpaque (false);
    menu->setSize (160, 128);
    return menu;
}

void clickRow (BarButton& button)
{
    // triggerClick only posts a message, so the action has not run until the message loop is
    // pumped.
    button.triggerClick();
    pumpMessages (20);
}

TEST (QorStateMenu, EachRowRunsItsActionOnceThenDismissesOnce)
{
    struct Case
    {
        // A pointer to member, since each case makes a new menu and has no button to point at yet.
        BarButton Menu::*row;
        const char* action;
    };
    const Case cases[] = {
        { &Menu::copyToOtherButton, "copy A to B" },
        { &Menu::copyStateButton, "copy state" },
        { &Menu::pasteStateButton, "paste state" },
        { &Menu::resetButton, "reset" },
    };

    for (const auto& c : cases)
    {
        juce::StringArray log;
        auto menu = makeMenu (log);
        clickRow ((*menu).*c.row);
        EXPECT_EQ (log, juce::StringArray (c.action, "dismiss"));
    }
}

TEST (QorStateMenu, DisabledRowDoesNothing)
{
    juce::StringArray log;
    auto menu = makeMenu (log);
    menu->pasteStateButton.setEnabled (false);
    clickRow (menu->pasteStateButton);
    EXPECT_TRUE (log.isEmpty());
}

TEST (QorStateMenu, ActionsAndDismissMaybeMissing)
{
    juce::StringArray log;
    auto menu = makeMenu (log);
    // Setting the row up again replaces its logging action with none; the click must still
    // dismiss.
    menu->setupButton (menu->copyStateButton, nullptr, false, false, false, false);
    clickRow (menu->copyStateButton);
    EXPECT_EQ (log, juce::StringArray ("dismiss"));

    menu->onDismiss = nullptr;
    clickRow (menu->resetButton);
    // The first dismiss is left over from the click before; this click adds only "reset".
    EXPECT_EQ (log, juce::StringArray ("dismiss", "reset"));
}

TEST (QorStateMenu, RowsAreStackedAndShortMenusStarveTheLowerRows)
{
    struct Case
    {
        int height;
        std::array<int, 4> rows;
    };
    // Rows take 32 px each from the top until the height runs out: 100 leaves 100 - 96 = 4 for the
    // last row, and 40 gives 32, 8 and two empty rows. At 200 the rows don't grow, so 72 px stay
    // free.
    const Case cases[] = {
        { 128, { 32, 32, 32, 32 } },
        { 100, { 32, 32, 32, 4 } },
        { 40, { 32, 8, 0, 0 } },
        { 0, { 0, 0, 0, 0 } },
        { 200, { 32, 32, 32, 32 } },
    };

    for (const auto& c : cases)
    {
        juce::StringArray log;
        auto menu = makeMenu (log);
        menu->setSize (160, c.height);
        auto y = 0;
        const BarButton* buttons[] = { &menu->copyToOtherButton, &menu->copyStateButton, &menu->pasteStateButton, &menu->resetButton };

        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (buttons[i]->getBounds(), juce::Rectangle<int> (0, y, 160, c.rows[i])) << "height " << c.height << " row " << i;
            y += c.rows[i];
        }
    }
}

TEST (QorStateMenu, RowsAreStyledAsOneRoundedMenuBlock)
{
    juce::StringArray log;
    auto menu = makeMenu (log);
    const BarButton* buttons[] = { &menu->copyToOtherButton, &menu->copyStateButton, &menu->pasteStateButton, &menu->resetButton };
    const bool top[] = { true, false, false, false };
    const bool bottom[] = { false, false, false, true };

    for (size_t i = 0; i < 4; ++i)
    {
        const auto& b = *buttons[i];
        EXPECT_EQ (b.getParentComponent(), menu.get());
        EXPECT_TRUE (b.isVisible());
        EXPECT_TRUE (b.forceLightText && b.menuStyle && b.hoverOutline);
        EXPECT_EQ (b.textJustification, juce::Justification (juce::Justification::centredLeft));
        EXPECT_EQ (b.textInset, 16);
        EXPECT_EQ (b.corners.radius, 12.0f);
        EXPECT_EQ (b.corners.topLeft, top[i]);
        EXPECT_EQ (b.corners.topRight, top[i]);
        EXPECT_EQ (b.corners.bottomLeft, bottom[i]);
        EXPECT_EQ (b.corners.bottomRight, bottom[i]);
        EXPECT_EQ (b.font.getHeight(), 18.0f);
    }

    EXPECT_FALSE (menu->isOpaque());
    const auto image = snapshot (*menu);
    EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0) << "the top corners are rounded";
    EXPECT_EQ (pixelAt (image, 159, 127).getAlpha(), 0) << "the bottom corners are rounded";
    // y = 64 is the first pixel line of the third row, which has no rounded corner, so even x = 0
    // is fully covered.
    EXPECT_EQ (pixelAt (image, 0, 64).getAlpha(), 255) << "the middle rows reach the edges";
}

TEST (QorStateMenu, PopupPressAndDragNeverLeaveARowPressed)
{
    ManualClock clock;
    juce::StringArray log;
    auto menu = makeMenu (log);
    auto& row = menu->copyStateButton;
    row.mouseDown (mouseEvent (row, { 40.0f, 16.0f }, rightButton()));
    row.mouseDrag (mouseEvent (row, { 60.0f, 18.0f }, rightButton(), true));
    EXPECT_NE (row.getState(), juce::Button::buttonDown);
    row.mouseUp (mouseEvent (row, { 60.0f, 18.0f }, rightButton(), true));
    EXPECT_NE (row.getState(), juce::Button::buttonDown);
    EXPECT_TRUE (log.isEmpty());
    clock.advance (300);
    // Runs the ticker by hand after 300 ms on the manual clock, while the menu still exists.
    QorUiTicker::getInstance().timerCallback();
}
} // namespace
