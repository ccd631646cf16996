// Test entry point: every test process runs with HOME at a fresh temporary folder, so JUCE's
// per-user folders (~/.config) never reach the real home, and with JUCE's GUI initialised.
#include "TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    kavro::test::TempHome home;
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
