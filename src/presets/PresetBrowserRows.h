#pragma once

#include "PresetEntry.h"
#include "dialogs/PresetCalloutContent.h"

#include <vector>

// The preset browser's rows in browser order: a heading per category (labelled in capitals, "User"
// always among them), the presets under it with the active slot's key marked by exact comparison,
// then the separator, save and delete rows.
std::vector<QorDialog::PresetCalloutContent::Row> buildPresetBrowserRows (const std::vector<PresetEntry>& cache,
                                                                          const juce::String& activeKey);
