/*
 * Checks that product pages open through a replaceable launcher, which the tests swap for lambdas
 * so that no browser starts, and that its result comes back to the caller.
 */
#include "editor/ProductLinks.h"

#include <gtest/gtest.h>

namespace
{
using ProductLinks::Page;

TEST (ProductLinks, OpensOnlyTheTwoFixedAddressesThroughTheLauncher)
{
    juce::StringArray launched;
    ProductLinks::ScopedLauncher launcher ([&] (const juce::URL& url) { launched.add (url.toString (true)); return true; });

    EXPECT_TRUE (ProductLinks::open (Page::manual));
    EXPECT_TRUE (ProductLinks::open (Page::website));

    EXPECT_EQ (launched, (juce::StringArray { "https://qorvane.com/plugins/kavro/manual", "https://qorvane.com/plugins/kavro" }));
}

TEST (ProductLinks, ReportsTheLaunchersFailureAndRestoresThePreviousLauncher)
{
    int outerCalls = 0;
    ProductLinks::ScopedLauncher outer ([&] (const juce::URL&) { ++outerCalls; return true; });
    {
        // Launchers nest: this one hides the outer one until the block ends, so outerCalls reaches
        // 1 only afterwards.
        ProductLinks::ScopedLauncher failing ([] (const juce::URL&) { return false; });
        EXPECT_FALSE (ProductLinks::open (Page::manual));
    }
    EXPECT_TRUE (ProductLinks::open (Page::manual));
    EXPECT_EQ (outerCalls, 1);
}
} // namespace
