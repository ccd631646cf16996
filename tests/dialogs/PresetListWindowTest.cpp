// The preset list on a real window: wheel and mouse moves go through the peer, so the rows,
// the viewport and the list box all see them as they would in a host.
#include "PresetListSupport.h"
#include "common/ui/UiHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;
using Content = QorDialog::PresetCalloutContent;

// A plain list box of 28 px rows, the reference for how far a wheel event scrolls.
class PlainRows : public juce::Component,
                  public juce::ListBoxModel
{
public:
    explicit PlainRows (int rows) : numRows (rows)
    {
        // Row height and inset come from the content class, so the reference shares its geometry.
        list.setRowHeight (Content::rowHeight);
        addAndMakeVisible (list);
    }

    int getNumRows() override { return numRows; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    void resized() override { list.setBounds (getLocalBounds().reduced (Content::listInset)); }

    int numRows;
    juce::ListBox list { "Plain", this };
};

// `position` serves both as a point local to the target and as a point in the window, so the two
// agree only while the target sits at the window's origin.
void sendWheel (DesktopWindow& window, juce::Component& target, juce::Point<float> position, float deltaY, bool smooth)
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    details.isSmooth = smooth;
    juce::Desktop::setMousePosition (target.localPointToGlobal (position).roundToInt());
    window.peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position,
                                    (juce::int64) juce::Time::getMillisecondCounter(), details);
    pumpMessages (20);
}

class PresetListWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";
    }

    // How far one wheel event over the middle of the list scrolls it.
    template <typename Scrolled>
    int scrollOnce (juce::Component& component, Scrolled& list, float deltaY, bool smooth)
    {
        // The window lives for this call only, so the content and the reference are shown one
        // after the other, each starting at the top.
        DesktopWindow window (component);
        pumpMessages (50);
        sendWheel (window, component, { 120.0f, 150.0f }, deltaY, smooth);
        return list.getViewport()->getViewPositionY();
    }

    const std::vector<PresetRow> rows = plainPresetRows (60);
};

TEST_F (PresetListWindow, OneWheelEventScrollsAsFarAsAPlainListBox)
{
    struct Case
    {
        float deltaY;
        bool smooth;
    };

    // Negative deltas move the view down. From the top a positive one would leave both lists at 0
    // and compare nothing.
    for (const auto& c : { Case { -50.0f / 256.0f, false }, Case { -0.05f, true }, Case { -0.6f, true } })
    {
        Content content (rows, nullptr, nullptr, nullptr, nullptr, nullptr, true);
        content.fixedWidth = 260;
        content.rebuildVisibleRows();
        const auto scrolled = scrollOnce (content, content.list, c.deltaY, c.smooth);

        PlainRows plain (60);
        // Copied once the content has been built and shown, so both lists get the same size.
        plain.setSize (content.getWidth(), content.getHeight());
        const auto reference = scrollOnce (plain, plain.list, c.deltaY, c.smooth);

        // Guards the comparison below, which two lists that never moved would also pass.
        EXPECT_GT (reference, 0) << "delta " << c.deltaY;
        EXPECT_EQ (scrolled, reference) << "delta " << c.deltaY << (c.smooth ? " smooth" : " notch");
    }
}

TEST_F (PresetListWindow, MovesOverTheRowsLightTheRowUnderThePointer)
{
    Content content (rows, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    content.fixedWidth = 260;
    content.rebuildVisibleRows();
    DesktopWindow window (content);
    pumpMessages (50);

    content.list.getViewport()->setViewPosition (0, 3 * 28);
    // With three rows scrolled away, y = 4 + 56 + 10 = 70 lies 10 px into the third visible row: 2
    // + 3 = row 5.
    window.moveTo ({ 60.0f, 4.0f + 28.0f * 2 + 10.0f });
    EXPECT_EQ (content.list.hoveredRow, 5);

    // The view has not moved: y = 126 is in the fifth visible row, 4 + 3 = 7.
    window.moveTo ({ 60.0f, 4.0f + 28.0f * 4 + 10.0f });
    EXPECT_EQ (content.list.hoveredRow, 7);

    // x = 300 is beyond the content's width of 260.
    window.moveTo ({ 300.0f, 300.0f });
    pumpMessages (20);
    EXPECT_EQ (content.list.hoveredRow, -1) << "leaving the list clears the row";
}
} // namespace
