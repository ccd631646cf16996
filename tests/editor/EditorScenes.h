#pragma once

#include "editor/KavroAudioProcessorEditor.h"
#include "processor/KavroAudioProcessor.h"

#include <memory>

namespace kavro::test::editor
{
// A processor with the main editor open on it, as a host shows it (without the shell).
struct OpenEditor
{
    explicit OpenEditor (bool mono = false);
    ~OpenEditor();

    // Opens the editor; set the processor up before.
    KavroAudioProcessorEditor& open();

    KavroAudioProcessor processor;
    std::unique_ptr<KavroAudioProcessorEditor> editor;
};

// Sets a parameter as the host would, in real units.
void setParameter (KavroAudioProcessor& processor, const char* id, float value);

// Puts a panel on screen as its button or key does, at full opacity.
void showAdvancedPanel (KavroAudioProcessorEditor& editor);
void showExtraOptionsPanel (KavroAudioProcessorEditor& editor);
void showInfoPanel (KavroAudioProcessorEditor& editor);

// The first text editor in the component or among its children, or null.
juce::TextEditor* findTextEditor (juce::Component& component);

// The pictures the tests and the render tool make: "default", "bypass" and "grit" (each on
// when the editor opens), "advanced", "extra" and "info" (the panel open), "mono", "browser" (the
// preset browser open) and "abmenu" (the menu of slot A open).
juce::StringArray sceneNames();
std::unique_ptr<OpenEditor> openScene (const juce::String& name);
} // namespace kavro::test::editor
