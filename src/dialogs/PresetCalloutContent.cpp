/*
 * Shows presets as rows under folding headers and fits the call-out to them. allRows keeps the
 * complete list; rebuildVisibleRows copies the rows of open categories into visibleRows, and the
 * row numbers the list box passes in index visibleRows. A click on a header flips its entry in the
 * collapse map and rebuilds; a click on a preset, save or delete row runs its callback and then
 * the close callback. Those callbacks may delete this object, so what is needed during and after
 * them is held in copies and a SafePointer.
 */
#include "dialogs/PresetCalloutContent.h"

#include "presets/PresetManager.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/PanelPainter.h"
#include "ui/Palette.h"

namespace QorDialog
{
namespace
{
using Row = PresetCalloutContent::Row;

const juce::Colour selectedColour = Palette::nearBlack;
const juce::Colour hoverColour = Palette::textMuted.withAlpha ((juce::uint8) 0xd9);

// A header's category is its key, or its label when it has no key.
const juce::String& categoryOf (const Row& row)
{
    return row.key.isNotEmpty() ? row.key : row.label;
}

void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.drawText (text, area, juce::Justification::centredLeft, true);
}

// A folder outline of size s at (left, top): a tab on a box with rounded corners of radius r.
juce::Path folderPath (float left, float top, float s)
{
    // The radius stops growing at 3: a folder of size 10 gets 1.8, one of size 20 would get 3.6
    // and is held at 3.
    const auto r = juce::jmin (0.18f * s, 3.0f);
    const auto shoulder = top + 0.33f * s;
    const auto right = left + s, bottom = top + s;

    juce::Path path;
    // At size 20 the box begins 6.6 below top and the tab rises to 3.6, flat from 4 to 13 across.
    // The last curve ends on this starting point, so the outline needs no separate closing.
    path.startNewSubPath (left + r, shoulder);
    path.lineTo (left + 0.1f * s, shoulder);
    path.lineTo (left + 0.2f * s, top + 0.18f * s);
    path.lineTo (left + 0.65f * s, top + 0.18f * s);
    path.lineTo (left + 0.75f * s, shoulder);
    path.lineTo (right - r, shoulder);
    path.quadraticTo (right, shoulder, right, shoulder + r);
    path.lineTo (right, bottom - r);
    path.quadraticTo (right, bottom, right - r, bottom);
    path.lineTo (left + r, bottom);
    path.quadraticTo (left, bottom, left, bottom - r);
    path.lineTo (left, shoulder + r);
    path.quadraticTo (left, shoulder, left + r, shoulder);
    return path;
}

void strokeRounded (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

// The rows are copied, but a collapse map passed in is kept by pointer and has to stay alive as
// long as this content.
PresetCalloutContent::PresetCalloutContent (const std::vector<Row>& rows, std::map<juce::String, bool>* collapseStateMap,
                                            std::function<void()> closeCallback,
                                            std::function<void (const juce::String& key)> loadCallback,
                                            std::function<void()> saveCallback, std::function<void()> deleteCallback,
                                            bool canDelete)
    : visibleRows (rows),
      allRows (rows),
      sharedCollapseState (collapseStateMap),
      onClose (std::move (closeCallback)),
      onLoad (std::move (loadCallback)),
      onSave (std::move (saveCallback)),
      onDelete (std::move (deleteCallback)),
      deleteEnabled (canDelete)
{
    setOpaque (false);
    addAndMakeVisible (list);
    list.setMultipleSelectionEnabled (false);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    auto& scrollBar = list.getVerticalScrollBar();
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838u));

    // Categories the map already knows keep the state the user left them in.
    for (const auto& row : visibleRows)
        if (row.type == header)
            collapseState().emplace (categoryOf (row), true);

    // No call-out holds the content yet and fixedWidth is still 0, so this sets a height and
    // leaves the width at 0.
    rebuildVisibleRows();

    // Only visible rows are searched, so a current preset inside a folded category is neither
    // selected nor scrolled to.
    if (firstCurrentPresetIndex() >= 0)
    {
        selectCurrentPreset();
        // Set after the rebuild, whose resize would otherwise use the flag up before the list has
        // a real width. The next resized() does the scrolling.
        scrollToCurrentPending = true;
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent() = default;

std::map<juce::String, bool>& PresetCalloutContent::collapseState()
{
    return sharedCollapseState != nullptr ? *sharedCollapseState : localCollapseState;
}

bool PresetCalloutContent::isCategoryExpanded (const Row& row) const
{
    const auto& map = sharedCollapseState != nullptr ? *sharedCollapseState : localCollapseState;
    const auto found = map.find (categoryOf (row));
    // A category missing from the map counts as expanded, matching the value the constructor and a
    // header click insert.
    return found == map.end() || found->second;
}

void PresetCalloutContent::rebuildVisibleRows()
{
    // Read before the row count and the size change, as either can move the view; it is put back
    // below.
    const auto viewPosition = list.getViewport()->getViewPosition();

    visibleRows.clear();
    // Presets that come before the first header have no category to fold them and stay visible.
    auto expanded = true;

    // A header sets the state for the presets after it, up to the next header. With A folded and B
    // open, the rows A, a1, a2, B, b1, separator, save become A, B, b1, separator, save: only
    // presets are ever left out.
    for (const auto& row : allRows)
    {
        if (row.type == header)
            expanded = isCategoryExpanded (row);
        else if (row.type == preset && ! expanded)
            continue;

        visibleRows.push_back (row);
    }

    // The list box has to learn the new row count before a row is selected, since it ignores a row
    // number beyond the count it knows.
    list.updateContent();
    applyHeightToMatchRows();
    list.getViewport()->setViewPosition (viewPosition);
    // Folding shifts the row numbers, so the selection is worked out again from isCurrent.
    selectCurrentPreset();
    repaint();
}

// The call-out keeps its top-left corner and grows or shrinks downwards. JUCE re-places a
// call-out whose content changes size, so it is put back at the anchor now and once more after
// that has settled.
void PresetCalloutContent::applyHeightToMatchRows()
{
    // Five rows give 5 * 28 + 8 = 148 pixels; twenty are held at fourteen, 14 * 28 + 8 = 400, and
    // the rest is scrolled.
    const auto height = juce::jmin ((int) visibleRows.size() * rowHeight, maxVisibleRows * rowHeight) + 2 * listInset;
    const auto width = fixedWidth > 0 ? fixedWidth : getWidth();
    auto* box = findParentComponentOfClass<juce::CallOutBox>();

    if (box == nullptr)
    {
        setSize (width, height);
        return;
    }

    // Without a given anchor the box's present corner serves, and it has to be read before the
    // resizing below moves the box.
    const auto anchor = hasAnchorPosition ? anchorPosition : box->getPosition();

    if (getWidth() != width || getHeight() != height)
        setSize (width, height);

    // Resizing the box lays it out anew around its content, so it is placed after that.
    if (box->getWidth() != width || box->getHeight() != height)
        box->setSize (width, height);

    box->setBounds (anchor.x, anchor.y, width, height);

    juce::Component::SafePointer<juce::CallOutBox> weakBox (box);
    // The box may be closed before the timer fires, so the callback holds it through a SafePointer
    // and does nothing once it is gone.
    juce::Timer::callAfterDelay (1, [weakBox, anchor]
    {
        if (auto* later = weakBox.getComponent())
            later->setTopLeftPosition (anchor);
    });
}

int PresetCalloutContent::firstCurrentPresetIndex() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].type == preset && visibleRows[i].isCurrent)
            return (int) i;

    return -1;
}

// If two headers share a category, the first one is returned.
int PresetCalloutContent::findHeader (const juce::String& category) const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].type == header && categoryOf (visibleRows[i]) == category)
            return (int) i;

    return -1;
}

void PresetCalloutContent::selectCurrentPreset()
{
    const auto current = firstCurrentPresetIndex();

    // The first true stops the list from scrolling to the row, so a rebuild keeps the view
    // position it has just restored.
    if (current >= 0)
        list.selectRow (current, true, true);
    else
        list.deselectAllRows();
}

void PresetCalloutContent::setViewTop (int y)
{
    auto* viewport = list.getViewport();
    viewport->setViewPosition (viewport->getViewPositionX(), y);
}

// Static and given a SafePointer, because the callback run before it may already have deleted the
// content; then there is nothing left to close.
void PresetCalloutContent::invokeClose (juce::Component::SafePointer<PresetCalloutContent> content)
{
    if (content == nullptr || ! content->onClose)
        return;

    // The copy keeps the function alive while it runs, even if closing deletes the content that
    // holds onClose.
    const auto close = content->onClose;
    close();
}

PanelStyle PresetCalloutContent::panelStyle()
{
    const auto base = Palette::menuFaceHover;
    PanelStyle style;
    style.shadowColour = juce::Colours::black.withAlpha ((juce::uint8) 0x4c);
    style.shadowBlur = 36;
    style.shadowSpread = 5.0f;
    style.shadowOffsetY = 10.0f;
    style.ambientShadowColour = base.brighter (0.24f).withAlpha ((juce::uint8) 0x24);
    style.ambientShadowBlur = 24;
    style.ambientShadowSpread = 2.0f;
    style.ambientShadowOffsetY = 2.0f;
    // The face lets the background through: 0xe6 of 0xff is about 90 per cent opaque at the top,
    // 0xd6 about 84 per cent at the bottom.
    style.fillTop = base.brighter (0.16f).withAlpha ((juce::uint8) 0xe6);
    style.fillBottom = base.darker (0.24f).withAlpha ((juce::uint8) 0xd6);
    style.borderColour = juce::Colours::white.withAlpha ((juce::uint8) 0x2e);
    style.highlightColour = juce::Colours::white.withAlpha ((juce::uint8) 0x08);
    style.shadeColour = juce::Colours::black.withAlpha ((juce::uint8) 0x2e);
    style.cornerRadius = 12.0f;
    style.borderThickness = 1.0f;
    return style;
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    drawPanel (g, panelStyle(), getLocalBounds().toFloat());
}

void PresetCalloutContent::resized()
{
    const auto innerW = juce::jmax (getWidth() - 2 * listInset, 0);
    const auto innerH = juce::jmax (getHeight() - 2 * listInset, 0);

    if (PresetManager::factoryUpdateFailed())
    {
        addAndMakeVisible (noticeLabel);
        noticeLabel.setFont (juce::Font (14.0f));
        noticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        noticeLabel.setText (noticeText, juce::dontSendNotification);
        // Font and text are set first because the height is measured from them. The notice gets at
        // most half the inner height, 70 of 140 pixels for example, so the list keeps room; a
        // longer notice scrolls in its label.
        const auto noticeH = juce::jmin (noticeLabel.getTextHeightForWidth (innerW), innerH / 2, innerH);
        noticeLabel.setBounds (listInset, listInset, innerW, noticeH);
        list.setBounds (listInset, listInset + noticeH, innerW, innerH - noticeH);
    }
    else
    {
        noticeLabel.setVisible (false);
        removeChildComponent (&noticeLabel);
        list.setBounds (listInset, listInset, innerW, innerH);
    }

    // The exchange reads and clears the flag in one step, so only the first resize after
    // construction scrolls and later ones leave the user's position alone.
    if (! std::exchange (scrollToCurrentPending, false))
        return;

    const auto current = firstCurrentPresetIndex();

    if (current >= 0)
    {
        list.selectRow (current, true, true);
        // One row is kept in view above the current preset: row 5 puts row 4 at the top, y = 112.
        // Row 0 stays at 0.
        setViewTop (rowHeight * juce::jmax (current - 1, 0));
    }
}

int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The list box may ask for rows past the last one, which have no entry in visibleRows.
    if (! isValidRow (rowNumber))
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    // Drawn first so that the text lies on top of it.
    paintHighlight (g, row, rowNumber, width, height, rowIsSelected);

    const juce::Rectangle<int> textArea (10, 0, juce::jmax (width - 20, 0), height);

    switch (row.type)
    {
        case header:
            paintHeader (g, row, width, height);
            break;
        case preset:
            paintPreset (g, row, width, height);
            break;
        case separator:
            g.setColour (juce::Colours::black);
            g.drawHorizontalLine (height / 2, 8.0f, (float) (width - 8));
            break;
        case savePreset:
            g.setFont (montserratFont (17.0f));
            g.setColour (juce::Colours::white);
            drawRowText (g, "Save Preset", textArea);
            break;
        case deletePreset:
            g.setFont (montserratFont (17.0f));
            // With deleting off the row stays in place in dark text; it is never filled as
            // selected, and a click on it runs just the close callback.
            g.setColour (deleteEnabled ? juce::Colours::white : Palette::nearBlack);
            drawRowText (g, "Delete Current Preset", textArea);
            break;
        default:
            break;
    }
}

void PresetCalloutContent::paintHighlight (juce::Graphics& g, const Row& row, int rowNumber, int width, int height,
                                           bool rowIsSelected) const
{
    const auto hovered = rowNumber == list.hoveredRow;
    auto selected = false;

    // A preset is filled by isCurrent and not by the list's selection, so the fill stays with the
    // current preset whatever row is selected. Headers and separators get no fill, not even under
    // the mouse.
    switch (row.type)
    {
        case preset:       selected = row.isCurrent; break;
        case savePreset:   selected = rowIsSelected; break;
        case deletePreset: selected = rowIsSelected && deleteEnabled; break;
        default:           return;
    }

    if (! selected && ! hovered)
        return;

    g.setColour (selected ? selectedColour : hoverColour);
    g.fillRoundedRectangle (juce::Rectangle<int> (4, 2, juce::jmax (width - 8, 0), juce::jmax (height - 4, 0)).toFloat(), 12.0f);
}

void PresetCalloutContent::paintHeader (juce::Graphics& g, const Row& row, int width, int height) const
{
    g.setFont (montserratBoldFont (18.0f));
    g.setColour (juce::Colours::white);
    drawRowText (g, row.label, { 10, 0, juce::jmax (width - 46, 0), height });

    // In a row 300 by 28 the folder is 16 pixels in size and sits at x = 272, y = 6, centred in a
    // 20-pixel slot. The label ends at x = 264, clear of it.
    const auto size = (float) juce::jmin (height - 12, 20);
    const auto left = (float) (juce::jmax (width - 20, 0) - 10) + (20.0f - size) / 2.0f;
    const auto top = 6.0f + ((float) (height - 12) - size) / 2.0f;
    // An open category shows a bright folder, a folded one a folder at about 45 per cent.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isCategoryExpanded (row) ? 0xe6 : 0x73)));
    strokeRounded (g, folderPath (left, top, size), 1.6f);
}

void PresetCalloutContent::paintPreset (juce::Graphics& g, const Row& row, int width, int height) const
{
    g.setFont (montserratFont (17.0f));
    g.setColour (juce::Colours::white);

    if (! row.isCurrent)
    {
        // Seven blanks line the names up with the current one's behind its check mark.
        drawRowText (g, "       " + row.label, { 10, 0, juce::jmax (width - 20, 0), height });
        return;
    }

    // At 300 by 28, s is 16, a is 12 and c is 16, so the mark runs from (13.8, 14.8) down to
    // (16.8, 18.8) and up to (22.2, 9.2).
    const auto s = juce::jmin (juce::jmax (width - 20, 0), 16);
    const auto a = (float) juce::jmax (s - 4, 0);
    const auto c = (float) juce::jmax (height - 12, 0);
    juce::Path check;
    check.startNewSubPath (12.0f + 0.15f * a, 6.0f + 0.55f * c);
    check.lineTo (12.0f + 0.4f * a, 6.0f + 0.8f * c);
    check.lineTo (12.0f + 0.85f * a, 6.0f + 0.2f * c);
    strokeRounded (g, check, 2.0f);

    // The area starts s further right and is s narrower, so its right edge stays at width - 10, as
    // for the other presets.
    drawRowText (g, "  " + row.label, { s + 10, 0, juce::jmax (width - 20, 0) - s, height });
}

void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (! isValidRow (rowNumber))
        return;

    // The row is copied: a callback may delete this content and its rows.
    const auto row = visibleRows[(size_t) rowNumber];
    juce::Component::SafePointer<PresetCalloutContent> self (this);

    switch (row.type)
    {
        case header:
        {
            const auto category = categoryOf (row);
            // emplace returns the existing entry or adds an expanded one, so the first click on an
            // unknown category folds it. The reference is into the map itself, and the flip has to
            // come before the rebuild that reads it.
            auto& expanded = collapseState().emplace (category, true).first->second;
            expanded = ! expanded;
            rebuildVisibleRows();

            if (category.isNotEmpty())
                if (const auto index = findHeader (category); index >= 0)
                    setViewTop (rowHeight * index);

            // The rebuild has selected the current preset again, so this comes last. Its fill
            // remains, as that depends on isCurrent.
            list.deselectAllRows();
            break;
        }
        case preset:
        {
            list.selectRow (rowNumber, true, true);

            // A copy is called, so the function is not destroyed in mid-run if loading deletes
            // this content; row and self serve the same end.
            if (const auto load = onLoad)
                load (row.key);

            invokeClose (self);
            break;
        }
        case separator:
            list.deselectAllRows();
            break;
        case savePreset:
        {
            if (const auto save = onSave)
                save();

            invokeClose (self);
            break;
        }
        case deletePreset:
        {
            if (deleteEnabled)
                if (const auto remove = onDelete)
                    remove();

            invokeClose (self);
            break;
        }
        default:
            break;
    }
}
} // namespace QorDialog
