#pragma once

#include <juce_core/juce_core.h>

// The title and message of a one-button notice; both empty when nothing is to be shown.
struct PresetNotice
{
    juce::String title, message;

    bool isEmpty() const { return title.isEmpty(); }
};

// A preset that could not be loaded, whatever the reason.
inline PresetNotice presetLoadNotice()
{
    return { "Preset not loaded", "We couldn't load this preset. Please try again." };
}
