#include "editor/KavroAudioProcessorEditor.h"

#include "presets/PresetOrder.h"
#include "processor/KavroAudioProcessor.h"

// "<" and ">" (and Shift with the arrow keys): the previous or next preset in the stepping order.
void KavroAudioProcessorEditor::stepPreset (int direction)
{
    // Nothing watches the folder: another instance may have saved or deleted since.
    rebuildPresetListCache();
    if (presetManager == nullptr || presetListCache.getEntries().empty())
        return;

    const auto target = presetStepper.target (getOrderedPresetKeys (presetListCache.getEntries()),
                                              audioProcessor.getStateSlots().getActivePresetKey(), direction);
    if (target.isEmpty())
        return;

    const bool loaded = loadPresetByName (target);
    presetStepper.loaded (target, loaded, audioProcessor.getStateSlots().getActivePresetKey());
}
