#pragma once

#include "dialogs/PresetCalloutContent.h"

#include <vector>

namespace kavro::test::dialogs
{
using PresetRow = QorDialog::PresetCalloutContent::Row;
using RowType = QorDialog::PresetCalloutContent::RowType;

struct Category
{
    juce::String name;
    int presets;
};

// A header and its presets per category, then the separator, save and delete rows, the way the
// editor builds them. `currentRow` marks the preset at that index as the current one.
std::vector<PresetRow> presetRows (const std::vector<Category>& categories, int currentRow = -1);

// Just `count` preset rows without headers.
std::vector<PresetRow> plainPresetRows (int count, int currentRow = -1);

// A left click on a row of the content, as its list reports one.
void click (QorDialog::PresetCalloutContent& content, int row);
} // namespace kavro::test::dialogs
