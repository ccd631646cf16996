/*
 * Flattens the sectioned preset list into the rows of the browser callout, carrying each preset's
 * key along with its shown name.
 */
#include "PresetBrowserRows.h"
#include "PresetKeys.h"
#include "PresetOrder.h"

using Row = QorDialog::PresetCalloutContent::Row;
using RowType = QorDialog::PresetCalloutContent::RowType;

std::vector<Row> buildPresetBrowserRows (const std::vector<PresetEntry>& cache, const juce::String& activeKey)
{
    std::vector<Row> rows;
    for (const auto& section : getBrowserPresetSections (cache))
    {
        rows.push_back ({ RowType::header, section.category, section.category.toUpperCase(), false, false });
        // Keys differing only in letter case are separate presets, so at most the identically
        // spelled one is marked active.
        for (const auto& entry : section.entries)
            rows.push_back ({ RowType::preset, entry.key, entry.displayName, entry.key == activeKey, isFactoryPresetKey (entry.key) });
    }

    // These rows are added even when no preset is listed, and carry no key or label.
    for (const auto type : { RowType::separator, RowType::savePreset, RowType::deletePreset })
        rows.push_back ({ type, {}, {}, false, false });
    return rows;
}
