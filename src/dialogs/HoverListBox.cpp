/*
 * Tracks the row under the mouse and repaints just the rows whose state changes. Mouse events
 * arrive from the list itself and, once resized has attached the listener, from its content and
 * the rows inside it; updateHoveredRow converts them all to the list's own coordinates.
 */
#include "dialogs/HoverListBox.h"

namespace QorDialog
{
HoverListBox::~HoverListBox()
{
    // The content holds a plain pointer to its listener and outlives this part of the object, so
    // the listener has to go first.
    if (listensToContent)
        if (auto* content = getViewport()->getViewedComponent())
            content->removeMouseListener (this);
}

void HoverListBox::mouseMove (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow < 0)
        return;

    const auto oldRow = std::exchange (hoveredRow, -1);
    repaintRowArea (oldRow);
}

// The viewport scrolls by itself for every wheel event from inside its content, and JUCE's list
// box would scroll once more for the same event, which it sees as the content's listener.
void HoverListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isInsideContent (e.eventComponent))
        juce::ListBox::mouseWheelMove (e, wheel);
}

void HoverListBox::resized()
{
    juce::ListBox::resized();

    if (listensToContent)
        return;

    if (auto* content = getViewport()->getViewedComponent())
    {
        // The true asks for the events of nested components as well, which is how moves over the
        // rows get here.
        content->addMouseListener (this, true);
        listensToContent = true;
    }
}

void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    const auto* view = getViewport();
    auto* rows = getModel();
    auto row = -1;

    if (rows != nullptr && position.x >= 0 && position.x < getWidth() && getRowHeight() > 0)
    {
        // With 24 px rows, a list scrolled by 30 and the viewport at 0, a mouse at 50 gives 80 /
        // 24 = row 3. The test for y >= 0 is needed because -5 / 24 would truncate to row 0.
        const auto y = position.y + view->getViewPositionY() - view->getY();
        row = y >= 0 && y / getRowHeight() < rows->getNumRows() ? y / getRowHeight() : -1;
    }

    if (row == hoveredRow)
        return;

    // Either row may be -1, which repaintRowArea skips.
    const auto oldRow = std::exchange (hoveredRow, row);
    repaintRowArea (oldRow);
    repaintRowArea (row);
}

void HoverListBox::repaintRowArea (int row)
{
    if (row >= 0)
        repaint (getRowPosition (row, true).getIntersection (getLocalBounds()));
}

bool HoverListBox::isInsideContent (const juce::Component* component) const
{
    const auto* content = getViewport()->getViewedComponent();
    return component != nullptr && content != nullptr
        && (component == content || content->isParentOf (component));
}
} // namespace QorDialog
