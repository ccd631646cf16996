#pragma once

#include "ui/EmbeddedFontsLookAndFeel.h"

namespace QorDialog
{
// The look every dialog content owns and hands to its host: the embedded typefaces (by the
// rule of the default look-and-feel), rounded text fields outlined only while focused, and no
// window decorations.
class QorDialogLookAndFeel : public EmbeddedFontsLookAndFeel
{
public:
    QorDialogLookAndFeel();
    ~QorDialogLookAndFeel() override;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) override {}
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) override {}

    static constexpr float fieldCornerSize = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorDialogLookAndFeel)
};
} // namespace QorDialog
