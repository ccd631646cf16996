/*
 * Builds a processor with an editor on it in a named state, ready for a test or a picture.
 * openScene applies what the processor needs first (bus layout, parameters), then opens the
 * editor, and only then shows a panel, browser or menu on it. The panel helpers set the editor's
 * members directly instead of clicking, and each ends by refreshing the overlay order. The
 * returned scene owns both processor and editor.
 */
#include "EditorScenes.h"
#include "common/ui/UiHarness.h"

namespace kavro::test::editor
{
OpenEditor::OpenEditor (bool mono)
{
    if (mono)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        processor.setBusesLayout (layout);
    }
}

OpenEditor::~OpenEditor()
{
    // The editor was built on a reference to the processor, so it has to go first.
    editor.reset();
}

KavroAudioProcessorEditor& OpenEditor::open()
{
    editor = std::make_unique<KavroAudioProcessorEditor> (processor);
    editor->setVisible (true);
    return *editor;
}

void setParameter (KavroAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    // The host interface takes values from 0 to 1, so the real value is converted through the
    // parameter's own range. The id must name an existing parameter.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void showAdvancedPanel (KavroAudioProcessorEditor& editor)
{
    // Without a notification the button's click handling does not run, so its text and the panel's
    // opacity and visibility are set by hand.
    editor.advancedToggleButton.setToggleState (true, juce::dontSendNotification);
    editor.advancedToggleButton.setButtonText ("-");
    editor.advancedPanel.setAlpha (1.0f);
    editor.advancedPanel.setVisible (true);
    editor.refreshOverlayOrder();
}

void showExtraOptionsPanel (KavroAudioProcessorEditor& editor)
{
    editor.extraOptionsVisible = true;
    editor.extraOptionsPanel.setVisible (true);
    editor.refreshOverlayOrder();
}

void showInfoPanel (KavroAudioProcessorEditor& editor)
{
    editor.infoPanelDismissLayer.setVisible (true);
    editor.infoPanel.setAlpha (1.0f);
    editor.infoPanel.setVisible (true);
    editor.refreshOverlayOrder();
}

juce::TextEditor* findTextEditor (juce::Component& component)
{
    // The component itself is tested before its children, and each child's subtree is searched to
    // the end before the next child.
    if (auto* field = dynamic_cast<juce::TextEditor*> (&component))
        return field;
    for (auto* child : component.getChildren())
        if (auto* field = findTextEditor (*child))
            return field;
    return nullptr;
}

juce::StringArray sceneNames()
{
    return { "default", "bypass", "grit", "advanced", "extra", "info", "mono", "browser", "abmenu" };
}

std::unique_ptr<OpenEditor> openScene (const juce::String& name)
{
    // An unknown name returns null before any processor is built.
    if (! sceneNames().contains (name))
        return nullptr;

    auto scene = std::make_unique<OpenEditor> (name == "mono");

    if (name == "bypass")
        setParameter (scene->processor, ParamIds::bypassOn, 1.0f);
    if (name == "grit")
        setParameter (scene->processor, ParamIds::grit, 1.0f);

    auto& editor = scene->open();

    // The mono scene shows the advanced panel too, on top of its one-channel layout.
    if (name == "advanced" || name == "mono")
        showAdvancedPanel (editor);
    if (name == "extra")
        showExtraOptionsPanel (editor);
    if (name == "info")
        showInfoPanel (editor);
    if (name == "browser")
        editor.togglePresetCallout();
    if (name == "abmenu")
        editor.showStateContextMenuForSlot (0, editor.stateAButton);
    if (name == "browser" || name == "abmenu")
        ui::pumpMessages (300); // the box's fade-in and the bar's hover

    return scene;
}
} // namespace kavro::test::editor
