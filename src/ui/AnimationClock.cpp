/*
 * Reads one shared source, which starts out empty and so gives JUCE's counter.
 */
#include "ui/AnimationClock.h"

namespace AnimationClock
{
namespace
{
Source& currentSource()
{
    static Source source;
    return source;
}
} // namespace

juce::uint32 now()
{
    if (const auto& source = currentSource())
        return source();
    return juce::Time::getMillisecondCounter();
}

ScopedOverride::ScopedOverride (Source source)
    : previous (std::exchange (currentSource(), std::move (source)))
{
}

// Overrides must end in the reverse of their starting order, since each restores what it replaced.
ScopedOverride::~ScopedOverride()
{
    currentSource() = std::move (previous);
}
} // namespace AnimationClock
