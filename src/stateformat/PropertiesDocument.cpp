/*
 * Reads settings in stages, each guarding the next: a bounded read, checks on the raw text, then
 * the parser. Writing turns the values into one text and hands it over whole.
 */
#include "PropertiesDocument.h"
#include "RegularFileRead.h"
#include "SafeFileWrite.h"
#include "StateDecoding.h"

namespace
{
// PROPERTIES holds VALUE elements, which may hold a value's own XML (the Standalone's audio
// set-up is a few levels deep).
constexpr int maxPropertiesNesting = 8;
} // namespace

PropertiesDocument readPropertiesDocument (const juce::File& file, size_t maxBytes)
{
    PropertiesDocument document;
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, maxBytes, bytes))
    {
        document.fault = PropertiesDocument::Fault::notARegularFile;
        return document;
    }

    // The size is narrowed to int, so maxBytes must lie within int's range.
    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    if (StateDecoding::hasPlainShallowStructure (text, maxPropertiesNesting) && ! StateDecoding::hasInnerProcessingInstruction (text))
        document.xml = juce::parseXML (text);

    // Text refused above arrives here as null too; a wrong root is dropped, so xml is set exactly
    // when fault is none.
    if (document.xml == nullptr || ! document.xml->hasTagName ("PROPERTIES"))
    {
        document.xml = nullptr;
        document.fault = PropertiesDocument::Fault::notADocument;
    }
    return document;
}

FileWriteOutcome writePropertiesDocument (const juce::File& file, const juce::PropertySet& values)
{
    const auto text = values.createXml ("PROPERTIES")->toString();
    // The pointer reaches into text, which must outlive the call.
    return writeWholeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
