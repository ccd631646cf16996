#pragma once

#include "processor/KavroAudioProcessor.h"

namespace kavro::test
{
// Restores one host state (any bytes) and checks what must hold afterwards, whatever the input:
// a refused input leaves the saved state byte for byte; every parameter and every slot value is
// finite, in range and on a legal value; masks fit in 15 bits; starting points lie in 0..1; an
// accepted state saves into bytes that the next restore accepts and that save back identically.
// Returns the first broken rule, or an empty string; `accepted`, when given, tells whether the
// restore took the input.
juce::String restoreAndCheck (KavroAudioProcessor& processor, const void* data, size_t sizeInBytes,
                              bool* accepted = nullptr);

// The same rules for a preset file holding these bytes (written to the given file), loaded into
// the processor's parameter state.
juce::String loadPresetAndCheck (KavroAudioProcessor& processor, const juce::File& file,
                                 const void* data, size_t sizeInBytes);
} // namespace kavro::test
