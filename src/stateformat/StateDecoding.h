#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// Readers for state that comes from outside (host projects, clipboards, preset files). JUCE's own
// readers trust their input: fromBase64Encoding allocates whatever byte count the text claims and
// the XML parser recurses once per nesting level. These bound both before anything is allocated
// or parsed; real states are a few kilobytes and two levels deep. The limits also keep JUCE's
// attribute handling, which is quadratic in the number of attributes, well below a second.
namespace StateDecoding
{
inline constexpr size_t maxXmlTextBytes = 64 * 1024;
inline constexpr size_t maxSlotBlobBytes = 16 * 1024;
inline constexpr int maxXmlTags = 256;

// JUCE's MemoryBlock text form ("<byte count>.<six-bit groups>"), strictly: the count must be at
// most maxBytes and the groups must cover exactly that many bytes. White space is ignored.
bool decodeBlockText (const juce::String& text, size_t maxBytes, juce::MemoryBlock& out);

// True when a document read from a file declares nothing ("<!" other than a comment) and its
// elements nest no deeper than maxDepth, which bounds the parser's recursion. Quoted attribute
// values are skipped.
bool hasPlainShallowStructure (const juce::String& text, int maxDepth);

// JUCE's parser never returns from a processing instruction followed by text inside an element
// ("<a><?p?>x</a>"). Only the leading XML declaration may be one.
bool hasInnerProcessingInstruction (const juce::String& text);

// Parses XML text of at most maxXmlTextBytes with at most maxXmlTags opening tags (which bounds
// the parser's recursion), no "<!" constructs (document types, entities, comments, CDATA) and no
// processing instruction after the XML declaration; anything else gives nullptr.
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text);

// AudioProcessor::getXmlFromBinary with the sizes checked and the UTF-8 text validated.
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t sizeInBytes);
} // namespace StateDecoding
