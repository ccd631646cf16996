#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Validation and repair of a parameter tree that comes from a host project or a preset file.

// The names in a parameter tree: each parameter is a "PARAM" child with its "id" and "value".
namespace StateTree
{
inline const juce::Identifier param { "PARAM" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier value { "value" };
} // namespace StateTree

// True when every attribute of the element is one that a parameter tree holds: on the root only the
// properties older states carry ("isStateA", "presetName"), which a slot drops, and on every
// element below it only "id" and "value".
bool holdsOnlyTreeAttributes (const juce::XmlElement& element);

// The one way XML from outside becomes a tree: an invalid tree unless holdsOnlyTreeAttributes.
// JUCE's fromXml decodes an attribute named "base64:..." into a block of whatever size its text
// claims, which can throw std::bad_alloc; no such attribute ever reaches it.
juce::ValueTree treeFromOutsideXml (const juce::XmlElement& element);

// True when the element is a parameter tree (its tag is the state type, any letter case) whose
// root holds only tree attributes and whose children are all childless "PARAM" elements with
// exactly the attributes "id" and "value": an id that names a parameter (or the legacy
// "Oversampling"), a strict number, and the same value wherever an id repeats.
bool validateStateXml (const juce::XmlElement& element, const juce::AudioProcessorValueTreeState& apvts);

// Repairs a tree that passed validateStateXml: keeps one "PARAM" child per parameter that is not
// excluded, with its value clamped and snapped to a legal value, adds the missing parameters at
// their defaults and drops everything else, root properties included. On failure (a value that is not a strict number)
// returns false and leaves the tree as it was.
bool sanitiseParamTree (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts,
                        const juce::StringArray& excludedIds);

// An optional sign, digits with at most one point, an optional exponent; finite. Surrounding white
// space is ignored.
bool parseStrictDouble (const juce::String& text, double& result);

// Sets "value" of the first "PARAM" child with this id, appending such a child when there is none.
void setParamChildValue (juce::ValueTree& tree, const juce::String& paramId, double value);
