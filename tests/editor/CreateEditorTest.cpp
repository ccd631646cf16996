#include "editor/KavroAudioProcessorEditor.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/Editor.h"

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
} // namespace
