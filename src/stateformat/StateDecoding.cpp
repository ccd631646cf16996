/*
 * Scans state from outside before any decoder or parser works on it. Binary state enters through
 * xmlFromBinary, which checks header, length and UTF-8 and hands the text to parseBoundedXml,
 * where the size, tag and instruction limits apply before JUCE's parser runs. decodeBlockText is a
 * separate path that sizes its buffer from a count already held to the caller's limit. Nothing is
 * kept between calls, and a failed check gives false or a null pointer.
 */
#include "StateDecoding.h"

namespace StateDecoding
{
namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr char blockAlphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

int sixBitValue (juce::juce_wchar c) noexcept
{
    for (int i = 0; i < 64; ++i)
        if (c == (juce::juce_wchar) blockAlphabet[i])
            return i;
    return -1;
}

bool parseByteCount (juce::String::CharPointerType text, juce::String::CharPointerType dot,
                     size_t maxBytes, size_t& count)
{
    if (text == dot)
        return false;

    count = 0;
    for (auto p = text; p != dot; ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (size_t) (c - '0');
        // Checked after each digit, so a long run of digits stops before count can wrap: with a
        // limit of 16384, "99999" fails at its fifth digit.
        if (count > maxBytes)
            return false;
    }
    return true;
}

// Strict UTF-8 framing, so that JUCE's decoder never steps past the end of the buffer.
bool isWellFormedUtf8 (const juce::uint8* bytes, size_t numBytes) noexcept
{
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];
        // Bytes 0x80 to 0xc1 (continuation bytes and overlong two-byte forms) cannot start a
        // character, nor can 0xf5 and above, which would pass U+10FFFF; both get length 0.
        const size_t length = lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
        if (length == 0 || length > numBytes - i)
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool hasPlausibleShape (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > maxXmlTextBytes || hasInnerProcessingInstruction (text))
        return false;

    int tags = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<' || p[1] == '/')
            continue;
        // Each '<' that does not start a closing tag counts, the XML declaration's too, so the
        // count is an upper bound for the nesting depth.
        if (p[1] == '!' || ++tags > maxXmlTags)
            return false;
    }
    return true;
}
} // namespace

bool hasPlainShallowStructure (const juce::String& text, int maxDepth)
{
    int depth = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p++ != '<')
            continue;

        if (*p == '!')
        {
            if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("!--"), 3) != 0)
                return false;
            const auto end = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("-->"));
            if (end.isEmpty())
                return false;
            p = end + 3;
            continue;
        }

        const auto closing = *p == '/', declaration = *p == '?';
        juce::juce_wchar quote = 0, previous = 0;
        // A '>' inside a quoted value does not end the tag. previous ends as the last character
        // before the closing '>', so a '/' there marks a self-closing element, which adds no
        // depth.
        for (; ! p.isEmpty() && (quote != 0 || *p != '>'); ++p)
        {
            const auto c = *p;
            if (quote == 0 && (c == '"' || c == '\''))
                quote = c;
            else if (c == quote)
                quote = 0;
            previous = c;
        }
        if (p.isEmpty())
            return false;
        ++p;

        if (closing)
            --depth;
        else if (! declaration && previous != '/' && ++depth > maxDepth)
            return false;
    }
    return true;
}

bool hasInnerProcessingInstruction (const juce::String& text)
{
    const auto start = text.trimStart().indexOf ("<?");
    // Gives -1 for a declaration that is never closed, which is reported as an inner instruction.
    // After a closed one the search resumes at its end; without one it starts at 0.
    const auto afterDeclaration = start == 0 ? text.trimStart().indexOf (2, "?>") : 0;
    return afterDeclaration < 0 || text.trimStart().indexOf (afterDeclaration, "<?") >= 0;
}

bool decodeBlockText (const juce::String& text, size_t maxBytes, juce::MemoryBlock& out)
{
    const auto start = text.getCharPointer();
    auto dot = start;
    while (! dot.isEmpty() && *dot != '.')
        ++dot;

    size_t numBytes = 0;
    auto countStart = start;
    while (countStart.isWhitespace())
        ++countStart;
    if (dot.isEmpty() || ! parseByteCount (countStart, dot, maxBytes, numBytes))
        return false;

    juce::MemoryBlock decoded (numBytes, true);
    auto* dest = static_cast<juce::uint8*> (decoded.getData());
    size_t written = 0;
    juce::uint32 bits = 0;
    int numBits = 0;

    for (auto p = dot + 1; ! p.isEmpty(); ++p)
    {
        if (p.isWhitespace())
            continue;

        const auto value = sixBitValue (*p);
        if (value < 0)
            return false;

        // Groups fill the bytes from the low bit up. In "1.A." the values are 1 for 'A' and 0 for
        // '.', 12 bits in all: one byte of 1 is written and 4 bits are left over.
        bits |= (juce::uint32) value << numBits;
        numBits += 6;
        while (numBits >= 8)
        {
            if (written == numBytes)
                return false;
            dest[written++] = (juce::uint8) (bits & 0xff);
            bits >>= 8;
            numBits -= 8;
        }
    }

    // The encoder writes just enough groups for the count, so fewer than six bits are left over.
    if (written != numBytes || numBits >= 6)
        return false;

    // out changes only here, so a failed decode leaves the caller's block as it was.
    out = std::move (decoded);
    return true;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    if (! hasPlausibleShape (text))
        return {};
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t sizeInBytes)
{
    constexpr size_t headerBytes = 8;
    if (data == nullptr || sizeInBytes <= headerBytes || sizeInBytes > maxXmlTextBytes + headerBytes + 1)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return {};

    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The declared length can only shorten the text: with 12 bytes after the header, a declared
    // 100 gives 12 and a declared 5 gives 5. The first zero byte then cuts it further.
    auto length = std::min (sizeInBytes - headerBytes, declaredLength);
    const auto* textStart = bytes + headerBytes;
    for (size_t i = 0; i < length; ++i)
        if (textStart[i] == 0)
            length = i;

    if (length == 0 || ! isWellFormedUtf8 (textStart, length))
        return {};

    return parseBoundedXml (juce::String::fromUTF8 (reinterpret_cast<const char*> (textStart), (int) length));
}
} // namespace StateDecoding
