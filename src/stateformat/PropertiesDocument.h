#pragma once

#include "SafeFileWrite.h"

#include <juce_data_structures/juce_data_structures.h>
#include <memory>

// JUCE's PropertiesFile reads its file without bounds: a FIFO there blocks the reading thread,
// a large file is read whole and deep nesting overflows the parser's stack. Settings files in
// that form (the Standalone's, the scale setting) are read here instead, with the plug-in's own
// bounded readers, and written here, through the plug-in's checked write.
struct PropertiesDocument
{
    enum class Fault
    {
        none,
        notARegularFile, // missing, not a regular file, unreadable or larger than the bound
        notADocument     // not a plain, shallow XML document with the root element PROPERTIES
    };

    std::unique_ptr<juce::XmlElement> xml; // the PROPERTIES element; nullptr on any fault
    Fault fault = Fault::none;
};

// Reads a regular file of at most maxBytes and parses it when it is a properties document in
// JUCE's XML form, nested no deeper than such a document ever is.
PropertiesDocument readPropertiesDocument (const juce::File& file, size_t maxBytes);

// Writes the values as a properties document in JUCE's XML form (each value as text), whole into
// a temporary file that is then moved over the old one, through links. When the file could not be
// written whole, the old file stays as it was.
FileWriteOutcome writePropertiesDocument (const juce::File& file, const juce::PropertySet& values);
