#include "StandaloneSettings.h"
#include "stateformat/PropertiesDocument.h"
#include "stateformat/SavedState.h"
#include "stateformat/StateDecoding.h"

namespace StandaloneSettings
{
namespace
{
// A saved state fills at most a fifth of this; the audio set-up and window position are short.
constexpr size_t maxSettingsBytes = 512 * 1024;
// What a restore reads: the state's XML text inside the binary wrapper's header and final null.
constexpr size_t maxSavedStateBytes = StateDecoding::maxXmlTextBytes + 9;

// A value as JUCE's properties file reads it: the first child element as text, else "val".
juce::String valueOf (const juce::XmlElement& value)
{
    if (const auto* child = value.getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return value.getStringAttribute ("val");
}
} // namespace

juce::String findFault (const juce::File& settingsFile)
{
    if (! settingsFile.exists()) // a link to nothing is not read either
        return {};

    const auto document = readPropertiesDocument (settingsFile, maxSettingsBytes);
    if (document.fault == PropertiesDocument::Fault::notARegularFile)
        return "it is not a regular file of at most " + juce::String (maxSettingsBytes / 1024) + " KiB";

    const auto& xml = document.xml;
    if (xml == nullptr)
        return "it is not a settings document";

    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        if (value->getStringAttribute ("name") != "filterState")
            continue;

        const auto state = valueOf (*value);
        juce::MemoryBlock decoded;
        // A state that does not decode is damaged, and so is one whose slot tree holds an attribute
        // that no parameter tree holds, which the plug-in refuses ("base64:..." makes JUCE
        // allocate whatever its text claims).
        if (state.isNotEmpty() && (! StateDecoding::decodeBlockText (state, maxSavedStateBytes, decoded)
                                   || SavedState::holdsForeignTreeAttributes (decoded)))
            return "its saved plug-in state is damaged";
    }
    return {};
}

bool keepFaultyFileAside (const juce::File& settingsFile)
{
    const auto fault = findFault (settingsFile);
    if (fault.isEmpty())
        return true;

    const auto aside = settingsFile.getSiblingFile (settingsFile.getFileName() + ".damaged").getNonexistentSibling (false);
    const auto moved = settingsFile.moveFileTo (aside);
    juce::Logger::writeToLog ("The settings file " + settingsFile.getFullPathName() + " cannot be used: " + fault + ". "
                              + (moved ? "It was moved to " + aside.getFullPathName() + ", and the settings start afresh."
                                       : juce::String ("It could not be moved aside, so it is left unread.")));
    return moved;
}
} // namespace StandaloneSettings
