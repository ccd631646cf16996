#pragma once

#include "processor/KavroAudioProcessor.h"

namespace kavro::test
{
// Restores one host state (any bytes) and checks what must hold afterwards, whatever the input:
// a refused input leaves the saved state byte for byte; every parameter and every slot value is
// finite, in range and on a legal value; masks fit in 15 bits; starting points lie in 0..1; an
// accepted state saves to bytes that restore to the same bytes. Returns the first broken rule, or
// an empty string.
juce::String restoreAndCheck (KavroAudioProcessor& processor, const void* data, size_t sizeInBytes);
} // namespace kavro::test
