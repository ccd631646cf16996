/*
 * Loads, saves and deletes presets, holding the slots' lock throughout each operation. Saving a
 * preset and deleting the active one both end in loadPreset(), which takes the same lock again;
 * this works because a juce::CriticalSection is re-entrant.
 */
#include "KavroAudioProcessor.h"
#include "DirtySuppression.h"
#include "presets/PresetDelete.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "presets/PresetNames.h"

namespace
{
// Loading the default preset also switches these off, whatever the file says.
constexpr const char* offWithDefaultPreset[] { ParamIds::warm, ParamIds::trafo, ParamIds::tube, ParamIds::clara,
                                               ParamIds::grit, ParamIds::fx,   ParamIds::clampLinkMode };

void setWithGesture (juce::RangedAudioParameter& parameter, float realValue)
{
    parameter.beginChangeGesture();
    // The host is told the 0-to-1 position, so the real value is converted first.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (realValue));
    parameter.endChangeGesture();
}
} // namespace

bool KavroAudioProcessor::loadPreset (const juce::String& key)
{
    const juce::ScopedLock sl (slots.getLock());
    const auto trimmed = key.trim();
    const auto presetKey = trimmed.isEmpty() ? juce::String (defaultPresetKey) : trimmed;
    const auto file = presetManager->resolvePresetFile (presetKey);

    auto* bypass = apvts.getParameter (ParamIds::bypassOn);
    // Bypass is noted before the load, as 0 or 1, and put back afterwards, so a preset cannot
    // change it.
    const auto bypassBefore = bypass->getValue() > 0.5f ? 1.0f : 0.0f;
    const auto slot = slots.getActiveSlot();

    // Comes before the load so that the window already covers the parameter changes the load
    // makes.
    slots.extendDirtySuppression (DirtySuppression::stateAppliedWindowMs);
    if (! presetManager->loadPresetFile (file))
        return false;

    if (presetKey.equalsIgnoreCase (defaultPresetKey))
        for (auto* id : offWithDefaultPreset)
            setWithGesture (*apvts.getParameter (id), 0.0f);

    if (bypass->getValue() != bypassBefore)
        bypass->setValueNotifyingHost (bypassBefore);

    // Reloading the slot's current preset leaves its path alone and signals nothing.
    if (slots.getSlotPresetPath (slot) != presetKey)
    {
        slots.setSlotPresetPath (slot, presetKey);
        slots.signalStateChanged();
    }
    // The baseline is taken last, so it includes the switches turned off and the bypass restored
    // above.
    slots.captureBaseline (slot);
    stateJustApplied = true;
    return true;
}

PresetSaveError KavroAudioProcessor::saveUserPreset (const juce::String& name)
{
    const juce::ScopedLock sl (slots.getLock());
    juce::String cleanName, error, key;
    if (! sanitisePresetName (name, cleanName, error))
        return PresetSaveError::invalidTarget;

    // The write fills in the key under which the new file is then loaded; savedNotLoaded means the
    // file was written even though that load failed.
    const auto result = writeUserPresetFile (*presetManager, cleanName, key);
    if (result == PresetSaveError::saved && ! loadPreset (key))
        return PresetSaveError::savedNotLoaded;
    return result;
}

PresetDeleteResult KavroAudioProcessor::deletePreset (const juce::String& key)
{
    const juce::ScopedLock sl (slots.getLock());
    const auto result = deleteUserPresetFile (*presetManager, key);
    if (result != PresetDeleteResult::deleted)
        return result;
    // A slot the user switched to while the confirmation was open keeps its preset.
    if (slots.getActivePresetKey().trim() != key.trim())
        return PresetDeleteResult::deletedSlotKept;
    // The preset is already deleted here; defaultNotLoaded says only that the fallback failed.
    return loadPreset (defaultPresetKey) ? PresetDeleteResult::deleted : PresetDeleteResult::defaultNotLoaded;
}
