#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace QorDialog
{
// A list box that knows which row is under the mouse, so its model can light that row. It
// listens to the rows themselves, which JUCE's list box does not pass their moves on from.
class HoverListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    void updateHoveredRow (const juce::MouseEvent& e);

    // The row under the mouse, -1 when none.
    int hoveredRow = -1;

private:
    void repaintRowArea (int row);
    bool isInsideContent (const juce::Component* component) const;

    bool listensToContent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace QorDialog
