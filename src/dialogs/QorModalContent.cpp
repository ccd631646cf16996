/*
 * Draws the dialog panel over the full bounds and stays non-opaque, so the parent is painted
 * behind it.
 */
#include "dialogs/QorModalContent.h"

#include "ui/PanelPainter.h"

namespace QorDialog
{
QorModalContent::QorModalContent()
{
    setOpaque (false);
}

QorModalContent::~QorModalContent() = default;

void QorModalContent::paint (juce::Graphics& g)
{
    drawPanel (g, PanelStyle {}, getLocalBounds().toFloat());
}
} // namespace QorDialog
