#pragma once

#include "common/ui/UiHarness.h"
#include "dialogs/ConfirmContent.h"
#include "dialogs/EmbeddedDialogHost.h"
#include "dialogs/PresetCalloutContent.h"
#include "dialogs/PresetNameContent.h"
#include "dialogs/QorStateMenu.h"
#include "editor/KavroAudioProcessorEditor.h"
#include "presets/PresetFile.h"
#include "presets/ProcessorPresetFixture.h"

#include <memory>

namespace kavro::test::editor
{
using Editor = KavroAudioProcessorEditor;

// The main editor on a processor whose preset store lives in the test's HOME, with the "User"
// folder emptied before and after each test. Dialogs are answered as their buttons would.
class EditorPresetTest : public ProcessorPresetTest
{
protected:
    void TearDown() override
    {
        editor.reset();
        ui::pumpMessages (30);
        ProcessorPresetTest::TearDown();
    }

    Editor& open()
    {
        editor = std::make_unique<Editor> (processor);
        editor->setVisible (true);
        return *editor;
    }

    // The open browser's list, or null.
    static QorDialog::PresetCalloutContent* browserOf (Editor& e)
    {
        auto* box = e.presetCallout.getComponent();
        return box != nullptr ? dynamic_cast<QorDialog::PresetCalloutContent*> (box->getChildComponent (0)) : nullptr;
    }

    QorDialog::PresetCalloutContent* browser() const { return browserOf (*editor); }

    // The open A/B menu, or null.
    QorDialog::QorStateMenu* stateMenu() const
    {
        auto* box = editor->stateMenuBox.getComponent();
        return box != nullptr ? dynamic_cast<QorDialog::QorStateMenu*> (box->getChildComponent (0)) : nullptr;
    }

    // The keys of the browser's preset rows, in their order.
    juce::StringArray browserKeys() const
    {
        juce::StringArray keys;
        if (auto* list = browser())
            for (const auto& row : list->allRows)
                if (row.type == QorDialog::PresetCalloutContent::preset)
                    keys.add (row.key);
        return keys;
    }

    // The newest dialog that has not answered yet, as its content type, or null.
    template <typename Content>
    Content* dialog() const
    {
        for (auto it = editor->dialogHosts.rbegin(); it != editor->dialogHosts.rend(); ++it)
            if (auto* host = dynamic_cast<QorDialog::EmbeddedDialogHost*> (it->get()); host != nullptr && ! host->isDismissing())
                return dynamic_cast<Content*> (host->getDialogContent());
        return nullptr;
    }

    // Title and message of the open notice or question; empty when there is none.
    juce::String question() const
    {
        auto* open = dialog<QorDialog::ConfirmContent>();
        return open != nullptr ? open->titleLabel.getText() + ": " + open->messageLabel.getText() : juce::String();
    }

    void confirm() const { dialog<QorDialog::ConfirmContent>()->confirmButton.onClick(); }
    void cancel() const { dialog<QorDialog::ConfirmContent>()->cancelButton.onClick(); }

    // Types a name into the open name dialog and presses SAVE.
    void saveAs (const juce::String& name) const
    {
        auto* nameDialog = dialog<QorDialog::PresetNameContent>();
        ASSERT_NE (nameDialog, nullptr);
        nameDialog->textEditor.setText (name);
        nameDialog->confirmButton.onClick();
    }

    // The save flow from the browser's row, answered with this name.
    void saveThroughTheEditor (const juce::String& name)
    {
        editor->doSavePreset();
        saveAs (name);
    }

    juce::String shownName() const { return editor->presetNameButton.getButtonText(); }

    // Runs the message loop until the condition holds, for at most three seconds (timers come
    // late on a busy machine); returns the condition.
    static bool pumpUntil (const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 3000 && ! done(); waited += 10)
            ui::pumpMessages (10);
        return done();
    }

    // Waits until the poller has told the editor and the name reads so.
    bool nameBecomes (const juce::String& text) const
    {
        return pumpUntil ([this, text] { return shownName() == text; });
    }

    std::unique_ptr<Editor> editor;
};
} // namespace kavro::test::editor
