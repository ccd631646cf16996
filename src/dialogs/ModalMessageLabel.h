#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Qorvane::ui
{
// A message of any length: laid out centred and wrapped, vertically centred while it fits,
// scrolled by a thin bar and the wheel when it does not. It also tells its owner how tall a
// text will be at a given width, so dialogs can size themselves around it.
class ModalMessageLabel : public juce::Label,
                          public juce::ScrollBar::Listener
{
public:
    ModalMessageLabel();
    ~ModalMessageLabel() override;

    // The height the current text needs when the label is `width` pixels wide.
    int getTextHeightForWidth (int width) const;

    // The text, centred, with the label's font and text colour; words too long for a line of
    // `layoutWidth` pixels are broken between characters.
    juce::AttributedString makeAttributedText (float layoutWidth) const;

    bool isScrollable() const noexcept { return scrollBar.isVisible(); }
    double getScrollPosition() const noexcept { return scrollBar.getCurrentRangeStart(); }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    static constexpr int textMargin = 14;
    static constexpr int scrollBarWidth = 10;
    static constexpr int measureSlack = 4;

protected:
    void textWasChanged() override;

private:
    static float layoutWidthFor (int width) noexcept { return (float) juce::jmax (width - textMargin, 1); }
    juce::TextLayout layoutFor (int width) const;
    void layOutText();

    juce::TextLayout layout;
    juce::Font layoutFont;
    juce::ScrollBar scrollBar { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};
} // namespace Qorvane::ui
