// Stepping past a preset that does not load.
#include "presets/PresetStepper.h"

#include <gtest/gtest.h>

namespace
{
// The order of this list is the order of stepping. The last two keys differ only in letter case,
// which shows whether the active key is matched exactly.
const std::vector<juce::String> keys { "Factory/Default", "Factory/Bad", "User/Bass", "User/bass" };

TEST (PresetStepper, StepsFromTheActiveKey)
{
    PresetStepper stepper;
    EXPECT_EQ (stepper.target (keys, "Factory/Default", 1), "Factory/Bad");
    // Stepping wraps at both ends: back from index 0 gives index 3, and forward from 3 gives 0.
    EXPECT_EQ (stepper.target (keys, "Factory/Default", -1), "User/bass");
    EXPECT_EQ (stepper.target (keys, "User/bass", 1), "Factory/Default");
    EXPECT_EQ (stepper.target (keys, "User/Bass", 1), "User/bass") << "the exact key first";
    EXPECT_EQ (stepper.target ({}, "Factory/Default", 1), "");
}

TEST (PresetStepper, AFailedLoadIsPassedOnTheNextStep)
{
    PresetStepper stepper;
    // The arguments are the key that was tried, whether it loaded, and the key that is active
    // afterwards.
    stepper.loaded ("Factory/Bad", false, "Factory/Default");
    // The step counts from the failed key at index 1, not from the active one at 0, so forward
    // gives index 2 and back gives 0.
    EXPECT_EQ (stepper.target (keys, "Factory/Default", 1), "User/Bass");
    EXPECT_EQ (stepper.target (keys, "Factory/Default", -1), "Factory/Default") << "back from where it stopped";

    stepper.loaded ("User/Bass", true, "User/Bass");
    EXPECT_EQ (stepper.target (keys, "User/Bass", -1), "Factory/Bad") << "a success forgets the failure";
}

TEST (PresetStepper, TheFailureCountsOnlyWhileTheActiveKeyStays)
{
    PresetStepper stepper;
    stepper.loaded ("Factory/Bad", false, "Factory/Default");
    // The failure was noted with another active key, so the step starts at "User/bass", index 3,
    // and wraps to 0.
    EXPECT_EQ (stepper.target (keys, "User/bass", 1), "Factory/Default") << "the browser loaded another preset since";
    EXPECT_EQ (stepper.target ({ "Factory/Default", "User/Bass" }, "Factory/Default", 1), "User/Bass")
        << "the failed preset is gone from the list";
}

TEST (PresetStepper, EveryPresetFailingStillMovesOn)
{
    PresetStepper stepper;
    juce::StringArray tried;
    // The active key never changes, yet each failure moves the starting point, so four steps visit
    // indices 1, 2, 3 and 0.
    for (int step = 0; step < 4; ++step)
    {
        const auto key = stepper.target (keys, "Factory/Default", 1);
        tried.add (key);
        stepper.loaded (key, false, "Factory/Default");
    }
    EXPECT_EQ (tried, juce::StringArray ({ "Factory/Bad", "User/Bass", "User/bass", "Factory/Default" }));
}
} // namespace
