#pragma once

#include <array>

// A meter column: fifteen LEDs with one threshold each.
constexpr int numMeterLeds = 15;
using LedThresholds = std::array<float, numMeterLeds>;
using LedLevels = std::array<float, numMeterLeds>;

// Moves one column's brightnesses towards the value: LEDs whose threshold the value reached are
// lit, the next one glows partly. Upward columns light from low thresholds, downward ones from
// high. True when any LED changed visibly.
bool mapLevelToLeds (const LedThresholds& thresholds, float value, LedLevels& levels, bool downward) noexcept;
