#pragma once

#include "ui/QorGlobalLNF.h"

// Call-out boxes without box, arrow or border: their content paints its own panel and fills
// the box edge to edge. Set it, and an arrow size of 0, before sizing the box: a call-out box
// keeps the border it measured with its look at the time.
class TransparentCalloutLaf_Global : public QorGlobalLNF
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox& box) override;
};
