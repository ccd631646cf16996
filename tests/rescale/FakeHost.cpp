/*
 * Writes and reads back the scale setting as a PROPERTIES document of VALUE elements, so a test
 * can seed the file before an editor opens and check afterwards what was stored.
 */
#include "FakeHost.h"

namespace kavro::test::rescale
{
void saveScalePercent (const juce::String& percent)
{
    juce::XmlElement root ("PROPERTIES");
    auto* value = root.createNewChildElement ("VALUE");
    value->setAttribute ("name", "percent");
    value->setAttribute ("val", percent);
    scaleSettingsFile().getParentDirectory().createDirectory();
    root.writeTo (scaleSettingsFile());
}

juce::String savedScalePercent()
{
    // A missing or malformed file parses to null and reads as empty.
    if (auto xml = juce::XmlDocument::parse (scaleSettingsFile()))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "percent")
                return value->getStringAttribute ("val");
    return {};
}
} // namespace kavro::test::rescale
