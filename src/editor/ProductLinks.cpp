/*
 * Maps each page to its fixed address and opens it through a replaceable launcher, or the default
 * browser when none is set.
 */
#include "editor/ProductLinks.h"

namespace ProductLinks
{
namespace
{
Launcher& currentLauncher()
{
    // Starts empty, and an empty std::function tests as false.
    static Launcher launcher;
    return launcher;
}
} // namespace

juce::URL addressOf (Page page)
{
    return juce::URL (page == Page::manual ? "https://qorvane.com/plugins/kavro/manual"
                                           : "https://qorvane.com/plugins/kavro");
}

bool open (Page page)
{
    const auto url = addressOf (page);
    if (const auto& launcher = currentLauncher())
        return launcher (url);
    return url.launchInDefaultBrowser();
}

// The setter restores the previous launcher when destroyed.
ScopedLauncher::ScopedLauncher (Launcher launcher)
    : replacement (currentLauncher(), std::move (launcher))
{
}
} // namespace ProductLinks
