/*
 * Runs the two preset dialogs, save and delete, and shows their outcome in the editor. Each flow
 * closes the preset browser, asks its question, and goes on in a callback wrapped in
 * whileEditorOpen, because the answer arrives after the asking method has returned. The audio
 * processor then does the work and hands back a result code. That code decides whether the preset
 * list cache is rebuilt and whether the editor flashes a newly loaded preset or shows a notice.
 * Saving asks a second question when the name is already taken.
 */
#include "editor/EditorCallbacks.h"

#include "dialogs/DialogFactory.h"
#include "dialogs/PresetNameDialog.h"
#include "presets/PresetDelete.h"
#include "presets/PresetKeys.h"
#include "presets/PresetNames.h"
#include "presets/UserPresetSave.h"
#include "processor/KavroAudioProcessor.h"

// Saving the live sound as a user preset, and deleting the active user preset, each from the
// browser's action rows through the dialogs shown over the editor.
namespace
{
// The name a new preset is offered under: the active preset's own, "My Preset" for the default.
juce::String proposedPresetName (const juce::String& activeKey)
{
    // The default key matches in any letter case, so it never appears as the suggested name of a
    // new preset.
    if (activeKey.isEmpty() || activeKey.equalsIgnoreCase (defaultPresetKey))
        return "My Preset";
    return presetDisplayName (activeKey);
}
} // namespace

void KavroAudioProcessorEditor::doSavePreset()
{
    if (presetCallout != nullptr)
        dismissPresetCallout();
    if (destroying)
        return;

    // Trimming makes a key of nothing but spaces count as empty, so the dialog then offers "My
    // Preset".
    const auto proposed = proposedPresetName (audioProcessor.getStateSlots().getActivePresetKey().trim());
    QorDialog::showPresetNameDialog (this, "Save Preset", "Enter a name for the new preset", proposed,
                                     whileEditorOpen (this, [] (KavroAudioProcessorEditor& editor, int result, const juce::String& name)
                                                { editor.answerSaveDialog (result, name); }));
}

void KavroAudioProcessorEditor::answerSaveDialog (int result, const juce::String& typedName)
{
    // Only 1 means the dialog was confirmed; any other result leaves the presets as they are.
    if (result != 1)
    {
        repaint();
        return;
    }

    juce::String cleanName, error;
    // With no preset manager the name check is skipped and error stays empty, so the general
    // invalidTarget text is shown. A rejected name replaces that text with its own reason when it
    // has one.
    if (presetManager == nullptr || ! sanitisePresetName (typedName, cleanName, error))
    {
        auto notice = presetSaveNotice (PresetSaveError::invalidTarget);
        if (error.isNotEmpty())
            notice.message = error;
        showNotice (notice);
        repaint();
        return;
    }

    // The cleaned name is tested, not the typed one, because the cleaned name is what gets saved.
    if (userPresetExists (*presetManager, cleanName))
    {
        // The callback keeps its own copy of cleanName, since the local variable is gone once this
        // method returns.
        QorDialog::Factory::showConfirm (this, "Overwrite Preset", "\"" + cleanName + "\" already exists. Overwrite it?",
                                         "OVERWRITE", "CANCEL",
                                         whileEditorOpen (this, [cleanName] (KavroAudioProcessorEditor& editor, int answer)
                                                    {
                                                        if (answer != 1)
                                                            return;
                                                        editor.savePresetWithName (cleanName);
                                                        editor.repaint();
                                                    }));
        // Without this return the save below would run whatever the answer to the question.
        return;
    }

    savePresetWithName (cleanName);
    repaint();
}

void KavroAudioProcessorEditor::savePresetWithName (const juce::String& name)
{
    if (presetManager == nullptr)
        return;

    // The processor writes and loads the preset under its state lock.
    const auto result = audioProcessor.saveUserPreset (name);
    // savedNotLoaded also adds to the list, although the slot did not take the preset, so the
    // cache is rebuilt but no flash follows. The rebuild comes first because showLoadedPreset()
    // refreshes the label from that cache.
    if (result == PresetSaveError::saved || result == PresetSaveError::savedNotLoaded)
        rebuildPresetListCache();

    if (result == PresetSaveError::saved)
        showLoadedPreset();
    else
        showNotice (presetSaveNotice (result));
}

void KavroAudioProcessorEditor::confirmAndDeleteCurrent()
{
    if (presetCallout != nullptr)
        dismissPresetCallout();
    if (destroying)
        return;

    const auto key = audioProcessor.getStateSlots().getActivePresetKey().trim();
    // An empty or factory key ends here with a notice, before any question is asked.
    if (key.isEmpty() || isFactoryPresetKey (key))
    {
        showNotice (presetDeleteNotice (key.isEmpty() ? PresetDeleteResult::notSelected : PresetDeleteResult::factoryPreset));
        return;
    }

    QorDialog::Factory::showConfirm (this, "Delete Preset",
                                     "Are you sure you want to permanently delete\n\"" + presetDisplayName (key) + "\"?",
                                     "Delete", "Cancel",
                                     whileEditorOpen (this, [key] (KavroAudioProcessorEditor& editor, int answer)
                                                {
                                                    if (answer == 1)
                                                        editor.deleteConfirmedPreset (key);
                                                    editor.repaint();
                                                }));
}

// Deletes exactly the preset the question named, even when the user switched slots meanwhile;
// only a slot that still holds it falls back to the default preset.
void KavroAudioProcessorEditor::deleteConfirmedPreset (const juce::String& key)
{
    if (presetManager == nullptr)
    {
        showNotice (presetDeleteNotice (PresetDeleteResult::failed));
        return;
    }

    const auto result = audioProcessor.deletePreset (key);
    // These three results all mean the preset has left the list, whatever became of the slot. Any
    // other result leaves the cache as it was.
    const auto fileGone = result == PresetDeleteResult::deleted || result == PresetDeleteResult::deletedSlotKept
                       || result == PresetDeleteResult::defaultNotLoaded;
    if (fileGone)
        rebuildPresetListCache();

    // Only deleted flashes the name; the other results just bring the label up to date.
    if (result == PresetDeleteResult::deleted)
        showLoadedPreset();
    else
        refreshPresetLabel();

    // showNotice() drops an empty notice, so a result without text passes silently.
    showNotice (presetDeleteNotice (result));
}
