// The scale menu on a real window, driven through its peer like the windowing system would.
#include "FakeHost.h"
#include "common/TempHome.h"
#include "rescale/SurfaceMenu.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::rescale;
using namespace kavro::test::ui;
using Surface = qorRescale::Surface;

class MenuWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";

        container.setSize (800, 480);
        editor = std::make_unique<qorRescale::Editor> (processor, designSizedEditor (processor), "Kavro", juce::Font (18.0f));
        container.addAndMakeVisible (*editor);
        window = std::make_unique<DesktopWindow> (container);
        pumpMessages (500); // the 100 % request is confirmed on the real timer
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
    }

    Surface& surface() { return editor->getSurface(); }

    const juce::Point<float> button { 778.0f, 460.0f };
    kavro::test::TempHome home;
    StubProcessor processor;
    juce::Component container;
    std::unique_ptr<qorRescale::Editor> editor;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F (MenuWindow, ButtonOpensTheMenuAndASecondClickClosesIt)
{
    ASSERT_EQ (surface().getCurrentPercent(), 100);
    window->click (button);
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    EXPECT_TRUE (surface().getMenuBox()->isCurrentlyModal());
    pumpMessages (400);
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpen);

    // The press lands outside the modal box: it closes the menu, and its release is no click
    // that would open it again.
    window->click (button);
    pumpMessages (400);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

TEST_F (MenuWindow, EscapeClosesTheOpenMenu)
{
    window->click (button);
    pumpMessages (400);
    EXPECT_TRUE (window->keyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
}

TEST_F (MenuWindow, ChosenRowIsRequestedConfirmedAndSaved)
{
    window->click (button);
    pumpMessages (400);
    auto* box = surface().getMenuBox();
    const auto row = surface().getMenu()->rows[1]->getBounds().getCentre() + box->getPosition();
    window->moveTo (row.toFloat());
    window->press();
    window->release();
    EXPECT_EQ (surface().getPendingPercent(), 100);
    pumpMessages (700);
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (savedScalePercent(), "100");
}
} // namespace
