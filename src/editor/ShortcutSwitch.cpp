/*
 * Keeps one on/off choice in three places: the processor's cell, the per-user file and the cells
 * of other subscribed editors. Joining loads the file into the cell before subscribing, and a
 * click goes cell, file, then registry.
 */
#include "editor/ShortcutSwitch.h"

#include "editor/ShortcutsPreferenceFile.h"
#include "processor/KavroAudioProcessor.h"

namespace
{
constexpr int decidedBit = 2;

int cellValue (bool enabled)
{
    // On gives 2 | 1 = 3 and off gives 2 | 0 = 2, so a decided "off" stays distinct from 0.
    return decidedBit | (enabled ? 1 : 0);
}
} // namespace

bool areShortcutsEnabled (const KavroAudioProcessor& processor)
{
    return (processor.getShortcutFlags() & 1) != 0;
}

void joinShortcutSwitch (qorUiShortcuts::Subscription& subscription, KavroAudioProcessor& processor,
                         std::function<void()> onChangedElsewhere)
{
    auto& cell = processor.getShortcutCell();
    // Without a readable choice the cell keeps the value it already has.
    if (const auto saved = readShortcutsPreference (getShortcutsPreferenceFile (processor.getName())))
        cell = cellValue (*saved);

    subscription.subscribe (cell, processor.getName(), processor.wrapperType, std::move (onChangedElsewhere));
}

void setShortcutsEnabled (KavroAudioProcessor& processor, bool enabled)
{
    const auto value = cellValue (enabled);
    auto& cell = processor.getShortcutCell();
    cell = value;
    writeShortcutsPreference (getShortcutsPreferenceFile (processor.getName()), enabled);
    qorUiShortcuts::Registry::getInstance().push (cell, processor.getName(), processor.wrapperType, value);
}
