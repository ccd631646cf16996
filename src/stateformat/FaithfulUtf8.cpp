#include "FaithfulUtf8.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <limits>

bool isFaithfulUtf8 (const char* bytes, size_t count)
{
    if (count > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (bytes, (int) count))
        return false;
    // Decoded to code points and encoded again: lenient decoding of a stray byte shows here.
    const auto decoded = juce::String::fromUTF8 (bytes, (int) count);
    const juce::String encoded (decoded.toUTF32());
    return encoded.getNumBytesAsUTF8() == count && std::memcmp (encoded.toRawUTF8(), bytes, count) == 0;
}
