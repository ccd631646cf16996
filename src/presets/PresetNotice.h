#pragma once

#include <juce_core/juce_core.h>

// The title and message of a one-button notice; both empty when nothing is to be shown.
struct PresetNotice
{
    juce::String title, message;

    bool isEmpty() const { return title.isEmpty(); }
};
