#pragma once

#include "ui/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The pieces every dialog content shares: the header line (the maker's name, a bar and the
// title), the message look and the buttons along the bottom.
namespace QorDialog::Looks
{
inline constexpr auto brandText = "Qorvane  |";
inline constexpr int buttonWidth = 128;
inline constexpr int buttonHeight = 32;
inline constexpr int buttonPitch = 148;
inline constexpr int buttonsBottomInset = 54;

void styleHeaderLabels (juce::Label& brand, juce::Label& title, const juce::String& titleText);
void styleMessage (juce::Label& message, const juce::String& text, float fontHeight);
void styleButton (BarButton& button);
juce::Font buttonFont();

// The brand label as wide as its text plus 10 px (within the row), the title right after it.
void layOutHeader (juce::Label& brand, juce::Label& title, int width, int headerHeight);

// Two buttons centred along the bottom of a content `width` x `height`.
void layOutButtonPair (juce::Component& first, juce::Component& second, int width, int height);
} // namespace QorDialog::Looks
