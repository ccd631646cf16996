#include "editor/KavroAudioProcessorEditor.h"

#include "dialogs/DialogFactory.h"
#include "presets/PresetLabel.h"
#include "presets/PresetNotice.h"
#include "processor/KavroAudioProcessor.h"

// The preset list, the name on the header and loading a preset into the active slot.
void KavroAudioProcessorEditor::rebuildPresetListCache()
{
    presetListCache.rebuild (presetManager);
}

void KavroAudioProcessorEditor::refreshPresetLabel()
{
    auto& slots = audioProcessor.getStateSlots();
    const auto slot = slots.getActiveSlot();
    presetNameButton.setButtonText (
        presetLabelText (presetListCache, presetManager, slots.getSlotPresetPath (slot), slots.getDirtyMask (slot)));
}

bool KavroAudioProcessorEditor::loadPresetByName (const juce::String& key)
{
    if (destroying || presetManager == nullptr)
        return false;

    if (presetCallout != nullptr)
        dismissPresetCallout();

    if (! audioProcessor.loadPreset (key))
    {
        showNotice (presetLoadNotice());
        return false;
    }

    showLoadedPreset();
    return true;
}

// What the editor shows once a preset is in the active slot: a flash over the name, the buttons
// that follow choice parameters, the name without the browser's hover and the new name.
void KavroAudioProcessorEditor::showLoadedPreset()
{
    loadFlashOverlay.setBounds (presetNameButton.getBounds());
    loadFlashOverlay.startFlash (50, 300, 0.4f, 1);
    refreshOverlayOrder();

    readChoiceButtons();
    presetNameButton.animateHoverTo (0.0f);
    refreshPresetLabel();
}

void KavroAudioProcessorEditor::showNotice (const PresetNotice& notice)
{
    if (! notice.isEmpty())
        QorDialog::Factory::showConfirm (this, notice.title, notice.message, "OK", {}, nullptr);
}
