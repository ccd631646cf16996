#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// The file a write to the target lands in when the target's links are followed: the regular file
// or the free name in an existing folder that the chain of links ends at. Nothing when the chain
// ends at a free name in a folder that cannot be reached. The target itself, to be replaced like
// any file that is not a regular one, when the chain never ends, ends at anything else (a device,
// a FIFO, a folder) or names a file that juce::File cannot name (see isFaithfulUtf8). A process running as
// root follows only links that root owns: a link of another user is replaced itself.
std::optional<juce::File> fileAtEndOfLinks (const juce::File& target);
