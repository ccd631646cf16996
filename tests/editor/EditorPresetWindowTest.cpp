// The preset browser and the A/B menu on a real window, driven by mouse input through the window's
// peer: they stay open without the X focus, close on a click outside, and their rows act.
#include "EditorPresetFixture.h"

namespace
{
using namespace kavro::test;
using namespace kavro::test::editor;
using namespace kavro::test::ui;

class EditorPresetWindow : public EditorPresetTest
{
protected:
    // The display check comes before the window is built, so a headless run never makes one.
    // GTEST_SKIP returns from SetUp at once; gtest then leaves out the test body but still calls
    // TearDown, where resetting the null pointer does nothing.
    void SetUp() override
    {
        EditorPresetTest::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        open();
        window = std::make_unique<DesktopWindow> (*editor);
        pumpMessages (50);
    }

    void TearDown() override
    {
        // The window was built on a reference to the editor, so it goes first, before the base
        // fixture is torn down.
        window.reset();
        EditorPresetTest::TearDown();
    }

    void clickAt (juce::Point<int> position, juce::ModifierKeys buttons = leftButton())
    {
        window->click (position.toFloat(), buttons);
        pumpMessages (30);
    }

    juce::Point<int> nameCentre() const { return editor->presetNameButton.getBounds().getCentre(); }

    // Where a row of the open browser is, in the editor.
    juce::Point<int> rowCentre (int row) const
    {
        // The browser has to be open when this is called. Passing true makes the row position
        // relative to the list component, so scrolling is accounted for.
        auto* list = browser();
        const auto inList = list->list.getRowPosition (row, true).getCentre();
        return editor->getLocalPoint (&list->list, inList);
    }

    std::unique_ptr<DesktopWindow> window;
};

TEST_F (EditorPresetWindow, AClickOnTheNameOpensTheBrowserWhichStaysOpen)
{
    clickAt (nameCentre());
    juce::Component::SafePointer<juce::CallOutBox> box (editor->presetCallout.getComponent());
    ASSERT_NE (box.getComponent(), nullptr);
    // The long wait gives an unwanted dismissal time to happen and lets the fade-in end; only then
    // can the alpha be compared with 1.
    pumpMessages (600);
    EXPECT_NE (box.getComponent(), nullptr);
    EXPECT_TRUE (box->isShowing());
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f) << "faded in";
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (172, 55, 392, 400));

    // A second click on the name closes it, and it stays closed.
    clickAt (nameCentre());
    EXPECT_TRUE (pumpUntil ([&box] { return box.getComponent() == nullptr; }));
    EXPECT_EQ (editor->presetCallout.getComponent(), nullptr);
    EXPECT_FALSE ((bool) editor->presetNameButton.getProperties()["menuHoverLock"]);
}

TEST_F (EditorPresetWindow, AClickOnARowLoadsItsPreset)
{
    clickAt (nameCentre());
    ASSERT_NE (browser(), nullptr);
    int row = 0;
    while (browser()->visibleRows[(size_t) row].key != "Factory/All Lights On")
        ++row;

    // The row was looked up by its key, so the click lands on this preset wherever the browser
    // lists it.
    clickAt (rowCentre (row));
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/All Lights On");
    EXPECT_EQ (shownName(), " All Lights On ");
    EXPECT_EQ (editor->presetCallout.getComponent(), nullptr);
}

TEST_F (EditorPresetWindow, AClickOutsideClosesTheBrowser)
{
    clickAt (nameCentre());
    ASSERT_NE (editor->presetCallout.getComponent(), nullptr);
    pumpMessages (250);
    // The box spans x from 172 to 564 (172 + 392), so x = 700 is 136 px to the right of its edge.
    clickAt ({ 700, 400 });
    EXPECT_TRUE (pumpUntil ([this] { return editor->presetCallout.getComponent() == nullptr; }));
    for (auto* button : { &editor->prevPresetButton, &editor->presetNameButton, &editor->nextPresetButton })
        EXPECT_FALSE ((bool) button->getProperties()["menuHoverLock"]);
}

TEST_F (EditorPresetWindow, ARightClickOnASlotOpensItsMenuWhoseRowsAct)
{
    clickAt (editor->stateBButton.getBounds().getCentre(), rightButton());
    auto* menu = stateMenu();
    ASSERT_NE (menu, nullptr);
    pumpMessages (400);
    ASSERT_NE (stateMenu(), nullptr) << "it stays open";
    EXPECT_TRUE (editor->stateMenuBox->isShowing());

    const auto reset = editor->getLocalArea (&menu->resetButton, menu->resetButton.getLocalBounds()).getCentre();
    // A different path is put into slot B first, so finding Factory/Default there afterwards shows
    // that the click reached the row.
    processor.getStateSlots().setSlotPresetPath (1, "User/Something");
    // The box is held separately because the editor drops its own pointer as soon as a row acts,
    // while the box itself lives on until it has faded out.
    juce::Component::SafePointer<juce::CallOutBox> box (editor->stateMenuBox.getComponent());
    clickAt (reset);
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (editor->stateMenuBox.getComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&box] { return box.getComponent() == nullptr; })) << "gone after its fade";
}
} // namespace
