/*
 * Builds the rows that the preset list tests hand to the callout content, and passes clicks
 * straight to the content's own row handler. Both builders fill a fresh vector and mark the
 * current row last, because the index refers to a position in the finished list.
 */
#include "PresetListSupport.h"
#include "common/ui/UiHarness.h"

namespace kavro::test::dialogs
{
namespace
{
void markCurrent (std::vector<PresetRow>& rows, int currentRow)
{
    // An index outside the list, such as the default -1, leaves all rows unmarked.
    if (currentRow >= 0 && currentRow < (int) rows.size())
        rows[(size_t) currentRow].isCurrent = true;
}
} // namespace

std::vector<PresetRow> presetRows (const std::vector<Category>& categories, int currentRow)
{
    std::vector<PresetRow> rows;

    for (const auto& category : categories)
    {
        rows.push_back ({ RowType::header, category.name, category.name, false, false });

        for (int i = 0; i < category.presets; ++i)
        {
            const auto name = category.name + " Preset " + juce::String (i + 1);
            rows.push_back ({ RowType::preset, category.name + "/" + name, name, false, category.name == "Factory" });
        }
    }

    rows.push_back ({ RowType::separator, {}, {}, false, false });
    rows.push_back ({ RowType::savePreset, {}, "Save Preset", false, false });
    rows.push_back ({ RowType::deletePreset, {}, "Delete Current Preset", false, false });
    // The index counts headers too: with one category of two presets, 0 is the header and 1 the
    // first preset.
    markCurrent (rows, currentRow);
    return rows;
}

std::vector<PresetRow> plainPresetRows (int count, int currentRow)
{
    std::vector<PresetRow> rows;

    for (int i = 0; i < count; ++i)
        rows.push_back ({ RowType::preset, "User/P" + juce::String (i), "P" + juce::String (i), false, false });

    markCurrent (rows, currentRow);
    return rows;
}

void click (QorDialog::PresetCalloutContent& content, int row)
{
    content.listBoxItemClicked (row, ui::mouseEvent (content, { 20.0f, 10.0f }, ui::leftButton()));
}
} // namespace kavro::test::dialogs
