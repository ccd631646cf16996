#include "editor/KavroAudioProcessorEditor.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/Editor.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

namespace
{
// Hosts build the editor without a display too (the LV2 build step does).
TEST (CreateEditor, ShellAroundTheMainEditorInTheDesignSize)
{
    KavroAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* shell = dynamic_cast<qorRescale::Editor*> (editor.get());
    ASSERT_NE (shell, nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 480);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_NE (dynamic_cast<KavroAudioProcessorEditor*> (&shell->getInnerEditor()), nullptr);
    EXPECT_EQ (shell->getInnerEditor().getWidth(), 800);
    EXPECT_EQ (shell->getControlParameterIndex (*editor), -1);
    editor.reset();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

// JUCE resolves a font that names no typeface through the default look-and-feel alone, whatever
// look the component that draws it has: an editor makes the embedded faces that default.
TEST (CreateEditor, MakesTheEmbeddedTypefacesJuceDefault)
{
    juce::LookAndFeel_V4 systemLook;
    juce::LookAndFeel::setDefaultLookAndFeel (&systemLook);
    juce::Typeface::clearTypefaceCache();
    ASSERT_NE (juce::Font (14.0f).getTypefacePtr(), montserratMediumTypeface());

    KavroAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), montserratMediumTypeface());
    juce::Label label;
    EXPECT_EQ (label.getFont().getTypefacePtr(), montserratMediumTypeface());
    EXPECT_EQ (label.getFont().getTypefacePtr()->getName(), "Montserrat");
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &systemLook);
}
} // namespace
