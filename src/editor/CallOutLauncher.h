#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Opens a call-out box as JUCE's CallOutBox::launchAsynchronously does: modal, owning its
// content, deleted together with the content once dismissed (a click outside, Escape,
// dismiss(), or the box leaving the screen). Unlike JUCE 7's, it does not close the box whenever
// the process is not in front: on Linux a plug-in's process counts as in front only while one of
// its own windows has the X focus, so JUCE's check would close the box every 200 ms in a host.
juce::CallOutBox& launchCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                 juce::Component* parent);
