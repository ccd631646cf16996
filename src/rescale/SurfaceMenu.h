#pragma once

#include "rescale/Surface.h"

#include <vector>

namespace qorRescale
{
// One step of the scale menu: its name is the step followed by "%".
class Surface::Row : public juce::Button,
                     public juce::Timer
{
public:
    Row (int percent, const juce::Font& font);

    const int step;
    bool selected = false;
    bool isFirst = false;
    bool isLast = false;
    juce::Font font;

    float getHoverAmount() const noexcept { return hoverAmount; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool, bool) override;
    void timerCallback() override;

private:
    void animateHoverTo (float target);

    float hoverAmount = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
};

// The rows on their dark rounded face.
class Surface::Menu : public juce::Component
{
public:
    static constexpr int rowHeight = 32;
    static constexpr int width = 80;
    static constexpr int padding = 4;

    explicit Menu (int numRows);

    std::vector<std::unique_ptr<Row>> rows;

    void paint (juce::Graphics&) override;
};

// The call-out box that shows the menu inside the main editor; Escape or a click outside it
// closes the menu with its fade.
class Surface::MenuBox : public juce::CallOutBox
{
public:
    MenuBox (Menu& shownMenu, juce::Rectangle<int> areaToPointTo, juce::Component& parent, Surface& owner);

    Surface& owner;

    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;
};
} // namespace qorRescale
