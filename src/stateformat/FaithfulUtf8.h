#pragma once

#include <cstddef>

// True when bytes read as UTF-8 give back exactly the same bytes. Only such a name is one that
// juce::String and juce::File keep and split as the system does: JUCE keeps other bytes as they
// are while its String operations decode them, so that a stray byte may read as another character
// (an overlong "\xC0\xAF" as '/', say) and JUCE's path operations disagree with the system.
bool isFaithfulUtf8 (const char* bytes, size_t count);
