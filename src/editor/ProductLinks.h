#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The two web pages that the info panel's MANUAL and WEBSITE buttons open. Only these fixed
// addresses are ever handed to the browser.
namespace ProductLinks
{
enum class Page
{
    manual,
    website
};

using Launcher = std::function<bool (const juce::URL&)>;

juce::URL addressOf (Page page);

// Opens the page in the default browser, or hands it to the launcher a test has put in place.
bool open (Page page);

// Replaces the browser launcher for its lifetime (message thread only).
class ScopedLauncher
{
public:
    explicit ScopedLauncher (Launcher launcher);

private:
    juce::ScopedValueSetter<Launcher> replacement;
};
} // namespace ProductLinks
