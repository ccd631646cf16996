/*
 * Drives the preset list panel directly and checks its rows, size, scrolling, painting and
 * callbacks. A test builds the content from a row list, lays it out, sends clicks or mouse moves,
 * and then reads the visible rows, the view position, painted pixels or the recorded calls. Sizes
 * follow one formula throughout: rows of 28 px, at most 14 of them, plus 8 px for a 4 px border
 * above and below. Folding a category changes the visible rows, so row numbers hold only until the
 * next header click. A second group places the content in a juce::CallOutBox to check that the box
 * stays put as its height changes.
 */
#include "PresetListSupport.h"
#include "common/ui/UiHarness.h"
#include "presets/PresetManager.h"
#include "ui/Palette.h"
#include "ui/TransparentCalloutLaf_Global.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;
using Content = QorDialog::PresetCalloutContent;

constexpr int width = 260;

// Records what the content calls back. The counters and keys show what was called; `order` puts
// the calls of all four callbacks in one sequence, so that "load" before "close" can be checked.
struct Calls
{
    int closes = 0, saves = 0, deletes = 0;
    juce::StringArray loads;
    juce::StringArray order;
};

// The callbacks hold `calls` by reference and the collapse map is passed as a pointer, so both
// must outlive the content. Tests therefore declare them before it.
std::unique_ptr<Content> makeContent (const std::vector<PresetRow>& rows, Calls& calls,
                                      std::map<juce::String, bool>* collapse = nullptr, bool deleteEnabled = true)
{
    return std::make_unique<Content> (
        rows, collapse,
        [&calls] { ++calls.closes; calls.order.add ("close"); },
        [&calls] (const juce::String& key) { calls.loads.add (key); calls.order.add ("load"); },
        [&calls] { ++calls.saves; calls.order.add ("save"); },
        [&calls] { ++calls.deletes; calls.order.add ("delete"); },
        deleteEnabled);
}

// The content at its width and the rows' height, laid out the first time as the editor does.
std::unique_ptr<Content> openContent (const std::vector<PresetRow>& rows, Calls& calls,
                                      std::map<juce::String, bool>* collapse = nullptr, bool deleteEnabled = true)
{
    auto content = makeContent (rows, calls, collapse, deleteEnabled);
    content->fixedWidth = width;
    // The visible rows exist before the first layout, so the height can be taken from them: 3 rows
    // give 3 * 28 + 8 = 92, and 30 rows stop at 14 * 28 + 8 = 400.
    content->setSize (width, juce::jmin ((int) content->visibleRows.size(), 14) * 28 + 8);
    return content;
}

int viewY (Content& content)
{
    // The position is in pixels from the top of the rows, so a multiple of 28 means that a row
    // starts exactly at the top edge.
    return content.list.getViewport()->getViewPositionY();
}

int indexOfHeader (const Content& content, const juce::String& category)
{
    // Searches the visible rows, so the index is valid until the next fold or unfold; -1 means
    // that no such header shows.
    for (size_t i = 0; i < content.visibleRows.size(); ++i)
        if (content.visibleRows[i].type == RowType::header && content.visibleRows[i].label == category)
            return (int) i;
    return -1;
}

// Sets the process-wide flag of the preset store for one test.
struct ScopedFactoryUpdateFailure
{
    // The destructor clears the flag even when an ASSERT leaves the test early. It must be set
    // before the content is made if the notice is to appear.
    ScopedFactoryUpdateFailure() { factoryPresetsUpdateFailed.store (true); }
    ~ScopedFactoryUpdateFailure() { factoryPresetsUpdateFailed.store (false); }
};

//==============================================================================
TEST (PresetCalloutContent, PanelIsAsTallAsTheRowsUpToFourteen)
{
    struct Case
    {
        std::vector<PresetRow> rows;
        int height;
        bool scrolls;
    };
    // Fourteen rows exactly fill the list and do not scroll, while no rows at all still leave the
    // 8 px of border.
    const Case cases[] = {
        { plainPresetRows (10), 10 * 28 + 8, false },
        { plainPresetRows (30), 14 * 28 + 8, true },
        { plainPresetRows (14), 14 * 28 + 8, false },
        { plainPresetRows (1), 28 + 8, false },
        { {}, 8, false },
    };

    for (const auto& c : cases)
    {
        Calls calls;
        auto content = openContent (c.rows, calls);
        EXPECT_EQ (content->getHeight(), c.height) << c.rows.size() << " rows";
        EXPECT_EQ (content->getWidth(), width);
        EXPECT_EQ (content->list.getBounds(), juce::Rectangle<int> (4, 4, width - 8, c.height - 8));
        EXPECT_EQ (content->list.getViewport()->canScrollVertically(), c.scrolls) << c.rows.size() << " rows";
    }
}

TEST (PresetCalloutContent, WithoutFixedWidthTheCurrentWidthIsKept)
{
    Calls calls;
    auto content = makeContent (plainPresetRows (3), calls);
    content->setSize (333, 50);
    // With no fixed width set, the rebuild keeps 333 but replaces the height of 50 by that of
    // three rows, 92.
    content->rebuildVisibleRows();
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 333, 3 * 28 + 8));
}

TEST (PresetCalloutContent, HeaderClickFoldsItsCategoryMovesItToTheTopAndDeselects)
{
    std::map<juce::String, bool> collapse;
    Calls calls;
    // "Factory" 1..20 at rows 1-20, "Mixing" header at 21, "User" header at 27.
    auto content = openContent (presetRows ({ { "Factory", 20 }, { "Mixing", 5 }, { "User", 20 } }, 3), calls, &collapse);
    // Three headers, 45 presets and the three closing rows for separator, save and delete make 51.
    ASSERT_EQ (content->visibleRows.size(), 51u);
    EXPECT_EQ (collapse, (std::map<juce::String, bool> { { "Factory", true }, { "Mixing", true }, { "User", true } }));

    const auto mixing = indexOfHeader (*content, "Mixing");
    ASSERT_EQ (mixing, 21);
    click (*content, mixing);

    EXPECT_FALSE (collapse["Mixing"]);
    // Folding hides the five presets but not their header, so 51 becomes 46 and "User" moves up
    // from row 27 to 22.
    EXPECT_EQ (content->visibleRows.size(), 46u);
    EXPECT_EQ (indexOfHeader (*content, "Mixing"), 21);
    EXPECT_EQ (content->visibleRows[22].label, "User");
    // The position is reachable: 46 rows less the 14 that show allow scrolling as far as row 32.
    EXPECT_EQ (viewY (*content), 21 * 28) << "the clicked header is the top row";
    EXPECT_EQ (content->list.getNumSelectedRows(), 0) << "not even the current preset";
    EXPECT_EQ (calls.closes, 0);

    click (*content, indexOfHeader (*content, "Factory"));
    EXPECT_FALSE (collapse["Factory"]);
    // The 20 presets of "Factory" go as well, 46 to 26. That is still more than 14, so the panel
    // keeps its full height.
    EXPECT_EQ (content->visibleRows.size(), 26u);
    EXPECT_EQ (content->getHeight(), 14 * 28 + 8);
    EXPECT_EQ (viewY (*content), 0);

    click (*content, indexOfHeader (*content, "Factory"));
    EXPECT_TRUE (collapse["Factory"]) << "a second click unfolds it again";
    EXPECT_EQ (content->visibleRows.size(), 46u);
}

TEST (PresetCalloutContent, CollapseStateOutlivesTheContent)
{
    std::map<juce::String, bool> collapse;
    const auto rows = presetRows ({ { "Factory", 6 }, { "User", 2 } });
    {
        Calls calls;
        auto first = openContent (rows, calls, &collapse);
        click (*first, 0);
        // What is left are the "Factory" header, the "User" header with its two presets, and the
        // three closing rows.
        EXPECT_EQ (first->visibleRows.size(), 1u + 1u + 2u + 3u);
        EXPECT_EQ (first->getHeight(), 7 * 28 + 8);
    }

    Calls calls;
    // The second content gets the same map, already holding `false` for "Factory". Building it may
    // add missing categories but must not overwrite those present, or a folded category would open
    // again each time.
    auto second = openContent (rows, calls, &collapse);
    EXPECT_FALSE (second->isCategoryExpanded (rows[0])) << "the map's state is kept, not reset to expanded";
    EXPECT_TRUE (second->isCategoryExpanded (rows[7]));
    EXPECT_EQ (second->visibleRows.size(), 7u);
    EXPECT_EQ (second->visibleRows[1].label, "User");
    EXPECT_EQ (second->getHeight(), 7 * 28 + 8);
}

TEST (PresetCalloutContent, WithoutASharedMapTheStateStaysInTheContent)
{
    Calls calls;
    auto content = openContent (presetRows ({ { "Factory", 6 } }), calls);
    click (*content, 0);
    // With a null map the content falls back on its own, which goes away with it.
    EXPECT_EQ (content->localCollapseState, (std::map<juce::String, bool> { { "Factory", false } }));
    EXPECT_EQ (content->visibleRows.size(), 4u);
}

TEST (PresetCalloutContent, HeaderWithoutKeyUsesItsLabelAndEmptyCategoryIsNotScrolledTo)
{
    std::map<juce::String, bool> collapse;
    std::vector<PresetRow> rows {
        { RowType::header, {}, "Named", false, false },
        { RowType::preset, "Named/A", "A", false, false },
        { RowType::header, {}, {}, false, false },
        { RowType::preset, "B", "B", false, false },
    };
    Calls calls;
    auto content = openContent (rows, calls, &collapse);
    // The key field of both headers is empty, so the label names the category. The second header
    // has no label either and is kept under the empty string, which is a category like the others
    // and can be folded.
    EXPECT_EQ (collapse.count ("Named"), 1u);
    EXPECT_EQ (collapse.count (""), 1u);

    click (*content, 2);
    EXPECT_FALSE (collapse[""]);
    EXPECT_EQ (content->visibleRows.size(), 3u);
    EXPECT_EQ (viewY (*content), 0);
}

TEST (PresetCalloutContent, CurrentPresetOpensAsTheSecondRow)
{
    struct Case
    {
        int current;
        int viewY;
    };
    // 40 plain rows: the current one at row 10 shows below row 9; the first rows cannot.
    for (const auto& c : { Case { 10, 9 * 28 }, Case { 1, 0 }, Case { 0, 0 }, Case { 39, (40 - 14) * 28 } })
    {
        Calls calls;
        auto content = openContent (plainPresetRows (40, c.current), calls);
        EXPECT_FALSE (content->scrollToCurrentPending);
        EXPECT_EQ (viewY (*content), c.viewY) << "current " << c.current;
        EXPECT_EQ (content->list.getSelectedRow(), c.current);
    }
}

TEST (PresetCalloutContent, CurrentPresetScrollWaitsForTheFirstLayout)
{
    Calls calls;
    auto content = makeContent (plainPresetRows (40, 20), calls);
    // The selection is made at once, but scrolling needs the list's height, which is not known
    // before the first resize.
    EXPECT_TRUE (content->scrollToCurrentPending);
    EXPECT_EQ (content->list.getSelectedRow(), 20);

    content->setSize (width, 400);
    EXPECT_FALSE (content->scrollToCurrentPending);
    EXPECT_EQ (viewY (*content), 19 * 28);

    // The view is moved away by hand first, so a second scroll to the current preset on the next
    // resize would show.
    content->list.getViewport()->setViewPosition (0, 0);
    content->setSize (width + 10, 400);
    EXPECT_EQ (viewY (*content), 0) << "only once";
}

TEST (PresetCalloutContent, NoCurrentPresetMeansNoSelectionAndNoScroll)
{
    Calls calls;
    auto content = makeContent (presetRows ({ { "Factory", 30 } }), calls);
    EXPECT_FALSE (content->scrollToCurrentPending);
    EXPECT_EQ (content->list.getNumSelectedRows(), 0);
}

TEST (PresetCalloutContent, RebuildKeepsTheViewPosition)
{
    Calls calls;
    auto content = openContent (presetRows ({ { "Factory", 30 } }), calls);
    // The 34 rows are more than the panel shows, so there is room to scroll to row 5 before the
    // rebuild.
    content->list.getViewport()->setViewPosition (0, 5 * 28);
    content->rebuildVisibleRows();
    EXPECT_EQ (viewY (*content), 5 * 28);
}

TEST (PresetCalloutContent, NoticeTakesAtMostHalfTheInnerHeight)
{
    ScopedFactoryUpdateFailure failure;

    for (const auto w : { 400, 260, 60 })
    {
        Calls calls;
        auto content = makeContent (plainPresetRows (30), calls);
        content->fixedWidth = w;
        content->rebuildVisibleRows();
        // Thirty rows make the panel 400 px high. The notice does not add to that: it takes its
        // share from the 392 px inside, and the list gets the rest.
        const auto innerH = 400 - 8;
        const auto& notice = content->noticeLabel;

        ASSERT_EQ (notice.getParentComponent(), content.get());
        EXPECT_TRUE (notice.isVisible());
        EXPECT_EQ (notice.getText(), Content::noticeText);
        EXPECT_EQ (notice.findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_EQ (notice.getFont().getHeight(), 14.0f);
        EXPECT_GT (notice.getHeight(), 0);
        EXPECT_LE (notice.getHeight(), innerH / 2) << "width " << w;
        EXPECT_EQ (notice.getBounds().getPosition(), juce::Point<int> (4, 4));
        EXPECT_EQ (content->list.getBounds(), juce::Rectangle<int> (4, 4 + notice.getHeight(), w - 8, innerH - notice.getHeight()));
    }

    Calls calls;
    auto narrow = makeContent (plainPresetRows (30), calls);
    narrow->fixedWidth = 60;
    narrow->rebuildVisibleRows();
    // At 60 px wide just 52 px are left for the text, so it wraps to more than half the inner
    // height and is cut to 196.
    EXPECT_EQ (narrow->noticeLabel.getHeight(), (400 - 8) / 2) << "a long notice is capped";
}

TEST (PresetCalloutContent, NoticeIsNoChildWithoutTheFailure)
{
    Calls calls;
    auto content = openContent (plainPresetRows (3), calls);
    EXPECT_EQ (content->noticeLabel.getParentComponent(), nullptr);
    // Nothing is set aside for the missing notice: the list starts at the top border and has the
    // full 84 px of its three rows.
    EXPECT_EQ (content->list.getBounds(), juce::Rectangle<int> (4, 4, width - 8, 3 * 28));
}

//==============================================================================
// In a call-out box, as the editor shows it.
class PresetCalloutInBox : public ::testing::Test
{
protected:
    // Sets up a box whose top left is at `anchor` and whose 29 rows fill the panel to its limit.
    // The anchor must be stored before the last rebuild, since the rebuild is what places the box
    // by it.
    PresetCalloutInBox()
    {
        parent.setSize (800, 600);
        content = openContent (presetRows ({ { "Factory", 20 }, { "User", 4 } }), calls, &collapse);
        box = std::make_unique<juce::CallOutBox> (*content, juce::Rectangle<int> (300, 20, 200, 30), &parent);
        box->setLookAndFeel (&look);
        // Without an arrow, and with this look, the box has no border, so box and content have the
        // same size.
        box->setArrowSize (0.0f);
        box->setSize (content->getWidth(), content->getHeight());
        box->setTopLeftPosition (anchor);
        content->anchorPosition = anchor;
        content->hasAnchorPosition = true;
        content->rebuildVisibleRows();
    }

    ~PresetCalloutInBox() override
    {
        // The box goes first, while the content and the look that it refers to still exist. The
        // messages pumped afterwards let delayed calls run before the content is destroyed too.
        box.reset();
        pumpMessages (5);
    }

    TransparentCalloutLaf_Global look;
    juce::Component parent;
    std::map<juce::String, bool> collapse;
    Calls calls;
    // The content is declared before the box, which holds a reference to it.
    std::unique_ptr<Content> content;
    std::unique_ptr<juce::CallOutBox> box;
    const juce::Point<int> anchor { 270, 64 };
};

TEST_F (PresetCalloutInBox, BoxKeepsItsTopLeftAtTheAnchorWhenTheRowsChange)
{
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (anchor.x, anchor.y, width, 14 * 28 + 8));
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, width, 14 * 28 + 8));

    click (*content, 0);
    EXPECT_EQ (content->visibleRows.size(), 1u + 1u + 4u + 3u);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (anchor.x, anchor.y, width, 9 * 28 + 8));

    // The bounds are checked again after the delayed placement, which must not move or resize the
    // box.
    pumpMessages (30);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (anchor.x, anchor.y, width, 9 * 28 + 8));
}

TEST_F (PresetCalloutInBox, BoxIsPlacedAtTheAnchorOnceMoreAMillisecondLater)
{
    click (*content, 0);
    // Moved after the click, so the placement done during the click cannot be what brings the box
    // back.
    box->setTopLeftPosition (10, 300); // as JUCE's own re-placement of the box would
    pumpMessages (30);
    EXPECT_EQ (box->getPosition(), anchor);
}

TEST_F (PresetCalloutInBox, WithoutAnchorTheBoxKeepsItsCurrentTopLeft)
{
    content->hasAnchorPosition = false;
    // With no anchor the box's position at the time of the click counts, so it is set before the
    // click.
    box->setTopLeftPosition (40, 50);
    click (*content, 0);
    pumpMessages (30);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (40, 50, width, 9 * 28 + 8));
}

//==============================================================================
TEST (PresetCalloutContent, HoveredRowFollowsThePointerOverAScrolledList)
{
    Calls calls;
    auto content = openContent (plainPresetRows (30), calls);
    auto& list = content->list;
    list.getViewport()->setViewPosition (0, 5 * 28);

    struct Case
    {
        juce::Point<float> position;
        int row;
    };
    // Positions are relative to the list, and the view offset of 140 px is added: y = 10 gives 150
    // / 28, row 5, and y = 391 gives 531 / 28, row 18. The left edge at x = 0 belongs to the list,
    // but x equal to its width does not.
    const Case cases[] = {
        { { 20.0f, 10.0f }, 5 },
        { { 20.0f, 28.0f * 3 + 1 }, 8 },
        { { 20.0f, 28.0f * 14 - 1 }, 18 },
        { { -1.0f, 10.0f }, -1 },
        { { (float) list.getWidth(), 10.0f }, -1 },
        { { 0.0f, 10.0f }, 5 },
    };

    for (const auto& c : cases)
    {
        list.mouseMove (mouseEvent (list, c.position));
        EXPECT_EQ (list.hoveredRow, c.row) << c.position.toString();
    }

    list.mouseDrag (mouseEvent (list, { 20.0f, 40.0f }, leftButton(), true));
    EXPECT_EQ (list.hoveredRow, 6);

    list.mouseExit (mouseEvent (list, { -5.0f, 40.0f }));
    EXPECT_EQ (list.hoveredRow, -1) << "cleared when the mouse leaves";
}

TEST (PresetCalloutContent, HoverBelowTheLastRowIsNoRow)
{
    Calls calls;
    auto content = makeContent (plainPresetRows (5), calls);
    // The content is taller than its five rows need, so there is space in the list below the last
    // row. A pointer at y = 142 is inside the list but past the 140 px of rows.
    content->setSize (width, 300);
    auto& list = content->list;
    list.mouseMove (mouseEvent (list, { 20.0f, 4 * 28.0f + 2 }));
    EXPECT_EQ (list.hoveredRow, 4);
    list.mouseMove (mouseEvent (list, { 20.0f, 5 * 28.0f + 2 }));
    EXPECT_EQ (list.hoveredRow, -1);
    list.mouseMove (mouseEvent (list, { 20.0f, -3.0f }));
    EXPECT_EQ (list.hoveredRow, -1);
}

//==============================================================================
juce::Image paintRow (Content& content, int row, bool selected, int w = width)
{
    // The image starts out fully transparent, so a pixel that stays so was not painted.
    juce::Image image (juce::Image::ARGB, w, 28, true);
    juce::Graphics g (image);
    content.paintListBoxItem (row, g, w, 28, selected);
    return image;
}

bool isEmptyImage (const juce::Image& image)
{
    return countPixels (image, juce::Colours::transparentBlack) == image.getWidth() * image.getHeight();
}

// The highlight's colour left of the text.
juce::Colour highlightOf (const juce::Image& image)
{
    return pixelAt (image, 7, 14);
}

// The alpha of 0xd9 is 217 of 255, about 85 percent.
const juce::Colour hover = Palette::textMuted.withAlpha ((juce::uint8) 0xd9);

TEST (PresetCalloutContent, HighlightRulesPerKindOfRow)
{
    Calls calls;
    // Rows: 0 header, 1 current, 2 other preset, 3 separator, 4 save, 5 delete.
    auto rows = presetRows ({ { "Factory", 2 } }, 1);
    auto enabled = openContent (rows, calls, nullptr, true);
    auto disabled = openContent (rows, calls, nullptr, false);

    struct Case
    {
        Content* content;
        int row;
        bool selected, hovered;
        juce::Colour expected;
    };
    const auto none = juce::Colours::transparentBlack;
    // Headers and the separator show no highlight. The current preset is dark with or without the
    // pointer, while another preset reacts to the pointer and not to being selected. On the save
    // row and an enabled delete row selection wins over hovering; a disabled delete row ignores
    // selection but still shows the pointer.
    const Case cases[] = {
        { enabled.get(), 0, true, true, none },
        { enabled.get(), 1, false, false, Palette::nearBlack },
        { enabled.get(), 1, false, true, Palette::nearBlack },
        { enabled.get(), 2, true, false, none },
        { enabled.get(), 2, false, true, hover },
        { enabled.get(), 3, true, true, none },
        { enabled.get(), 4, true, true, Palette::nearBlack },
        { enabled.get(), 4, false, true, hover },
        { enabled.get(), 4, false, false, none },
        { enabled.get(), 5, true, false, Palette::nearBlack },
        { disabled.get(), 5, true, false, none },
        { disabled.get(), 5, true, true, hover },
    };

    for (const auto& c : cases)
    {
        c.content->list.hoveredRow = c.hovered ? c.row : -1;
        // Compared with a tolerance, because JUCE's ARGB images store premultiplied colour and a
        // translucent one comes back rounded.
        const auto pixel = highlightOf (paintRow (*c.content, c.row, c.selected));
        EXPECT_TRUE (closeColours (pixel, c.expected)) << pixel.toDisplayString (true) << "row " << c.row << " selected " << c.selected << " hovered " << c.hovered;
    }
}

TEST (PresetCalloutContent, PaintingRowsOutsideTheListDrawsNothing)
{
    Calls calls;
    auto content = openContent (plainPresetRows (3, 0), calls);
    // Row 3 is the first past the end of the three rows, so the upper bound is tested at its edge.
    for (const auto row : { -1, 3, 100 })
        EXPECT_TRUE (isEmptyImage (paintRow (*content, row, true))) << row;
}

TEST (PresetCalloutContent, CheckMarkOnlyOnTheCurrentPreset)
{
    Calls calls;
    auto content = openContent (plainPresetRows (2, 0), calls);
    // The area lies left of the label: the second row's white text leaves it empty, so the white
    // pixels in the first come from the mark.
    const auto checkArea = juce::Rectangle<int> (12, 6, 12, 16);
    const auto current = paintRow (*content, 0, true);
    const auto other = paintRow (*content, 1, false);
    EXPECT_GT (countPixels (current, juce::Colours::white, checkArea), 4);
    EXPECT_EQ (countPixels (other, juce::Colours::white, checkArea), 0);
}

TEST (PresetCalloutContent, FolderIsDimmerWhenCollapsed)
{
    std::map<juce::String, bool> collapse;
    Calls calls;
    auto content = openContent (presetRows ({ { "Factory", 2 } }), calls, &collapse);
    const auto folderArea = juce::Rectangle<int> (width - 30, 6, 20, 16);

    // The highest alpha stands for the icon's opacity, since nothing else is painted in this part
    // of an unselected, unhovered header. 0xe6 is about 90 percent and 0x73 half of that.
    const auto brightest = [&] (const juce::Image& image)
    {
        int best = 0;
        for (int y = folderArea.getY(); y < folderArea.getBottom(); ++y)
            for (int x = folderArea.getX(); x < folderArea.getRight(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
        return best;
    };

    const auto expanded = brightest (paintRow (*content, 0, false));
    click (*content, 0);
    const auto collapsed = brightest (paintRow (*content, 0, false));
    EXPECT_NEAR (expanded, 0xe6, 2);
    EXPECT_NEAR (collapsed, 0x73, 2);
}

TEST (PresetCalloutContent, DisabledDeleteTextIsDark)
{
    Calls calls;
    auto rows = presetRows ({});
    auto disabled = openContent (rows, calls, nullptr, false);
    auto enabled = openContent (rows, calls, nullptr, true);
    const auto textArea = juce::Rectangle<int> (10, 0, width - 20, 28);
    // The row is painted neither selected nor hovered, so no dark highlight can be mistaken for
    // dark text.
    EXPECT_EQ (countPixels (paintRow (*disabled, 2, false), juce::Colours::white, textArea), 0);
    EXPECT_GT (countPixels (paintRow (*disabled, 2, false), Palette::nearBlack, textArea), 10);
    EXPECT_GT (countPixels (paintRow (*enabled, 2, false), juce::Colours::white, textArea), 10);
}

TEST (PresetCalloutContent, PanelStyleIsMadeFromTheMenuHoverFace)
{
    const auto style = Content::panelStyle();
    // Colours are compared as ARGB with the alpha in the top byte, so both the tint and the
    // opacity are fixed: 0x4c000000 is black at about 30 percent.
    EXPECT_EQ (style.ambientShadowColour.getARGB(), 0x246e6e6eu);
    EXPECT_EQ (style.fillTop.getARGB(), 0xe6646464u);
    EXPECT_EQ (style.fillBottom.getARGB(), 0xd63d3d3du);
    EXPECT_EQ (style.shadowColour.getARGB(), 0x4c000000u);
    EXPECT_EQ (style.borderColour.getARGB(), 0x2effffffu);
    EXPECT_EQ (style.shadowBlur, 36);
    EXPECT_EQ (style.cornerRadius, 12.0f);
}

//==============================================================================
TEST (PresetCalloutContent, ChoosingAPresetLoadsItThenCloses)
{
    Calls calls;
    auto content = openContent (presetRows ({ { "Factory", 3 } }, 1), calls);
    click (*content, 2);
    // The callback gets the row's key with its category, not the label that is shown.
    EXPECT_EQ (calls.loads, juce::StringArray ("Factory/Factory Preset 2"));
    EXPECT_EQ (calls.order, juce::StringArray ("load", "close"));
    EXPECT_EQ (content->list.getSelectedRow(), 2);
}

TEST (PresetCalloutContent, ActionRowsCallTheirCallbackThenClose)
{
    struct Case
    {
        int row;
        bool deleteEnabled;
        juce::StringArray order;
    };
    // Rows: 0 separator, 1 save, 2 delete.
    const Case cases[] = {
        { 0, true, {} },
        { 1, true, { "save", "close" } },
        { 2, true, { "delete", "close" } },
        { 2, false, { "close" } },
    };

    for (const auto& c : cases)
    {
        Calls calls;
        auto content = openContent (presetRows ({}), calls, nullptr, c.deleteEnabled);
        click (*content, c.row);
        EXPECT_EQ (calls.order, c.order) << "row " << c.row << " delete enabled " << c.deleteEnabled;
    }
}

TEST (PresetCalloutContent, SeparatorClickDeselects)
{
    Calls calls;
    auto content = openContent (presetRows ({}), calls);
    // Without a selection to begin with, the check below would pass even if the click did nothing.
    content->list.selectRow (0); // as JUCE's row does before telling the model
    click (*content, 0);
    EXPECT_EQ (content->list.getNumSelectedRows(), 0);
}

TEST (PresetCalloutContent, EmptyCallbacksAreSkippedAndOutOfRangeClicksIgnored)
{
    Content content (presetRows ({ { "Factory", 2 } }, 1), nullptr, nullptr, nullptr, nullptr, nullptr, true);
    content.fixedWidth = width;
    content.rebuildVisibleRows();

    // Row 0 comes last because folding the header renumbers the rows after it. The six rows then
    // become four, the header and the three closing rows.
    for (const auto row : { -1, 99, 1, 2, 3, 4, 5, 0 })
        click (content, row);

    EXPECT_EQ (content.visibleRows.size(), 4u) << "only the header click did anything";
}
} // namespace
