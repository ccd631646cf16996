/*
 * Handles parameter state from outside in two stages. validateStateXml judges the XML without
 * changing it, and treeFromOutsideXml converts XML whose attributes are all known;
 * sanitiseParamTree then rebuilds the tree from the processor's parameters. Both stages read
 * numbers through parseStrictDouble, so they agree on what a number is. Validation has to come
 * first, because the repair silently drops unknown or repeated ids where validation refuses the
 * state.
 */
#include "StateValidation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace
{
constexpr const char* legacyOversamplingId = "Oversampling";

bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

bool holdsOnlyAttributes (const juce::XmlElement& element, std::initializer_list<const char*> names)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);
        if (std::none_of (names.begin(), names.end(), [&name] (const char* known) { return name == known; }))
            return false;
    }
    return true;
}

// The element's own attributes are left to the caller, which allows other names on the root; the
// descendants are checked at every depth.
bool childrenHoldOnlyParamAttributes (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
        if (! holdsOnlyAttributes (*child, { "id", "value" }) || ! childrenHoldOnlyParamAttributes (*child))
            return false;
    return true;
}

bool isWellFormedParamElement (const juce::XmlElement& child)
{
    return child.getTagName().equalsIgnoreCase (StateTree::param.toString())
        && child.getNumChildElements() == 0
        && child.getNumAttributes() == 2
        && child.hasAttribute ("id")
        && child.hasAttribute ("value");
}

// Clamped into the range and onto a legal value, in the parameter's own float arithmetic, so that
// a value saved from the live parameter comes back unchanged.
float legalValue (const juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    // Clamped as a double first, since a value such as 1e300 does not fit a float. The second
    // clamp serves ranges with their own snapping function, whose result may lie outside.
    const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, value);
    return juce::jlimit (range.start, range.end, range.snapToLegalValue (clamped));
}

} // namespace

bool parseStrictDouble (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();
    bool allZero = true;
    // Moves the shared p over a run of digits and clears allZero at the first nonzero one, so the
    // digits before and after the point are judged together.
    const auto readDigits = [&p, &allZero]
    {
        int count = 0;
        for (; isDigit (*p); ++p, ++count)
            allZero = allZero && *p == '0';
        return count;
    };

    const auto negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;

    auto numMantissaDigits = readDigits();
    if (*p == '.')
    {
        ++p;
        numMantissaDigits += readDigits();
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (numMantissaDigits == 0)
        return false;

    const auto mantissaIsZero = allZero;
    bool negativeExponent = false;
    int numExponentDigits = 0;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        negativeExponent = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        // Leading zeros do not count: they do not make the exponent any larger.
        for (; *p == '0'; ++p)
            numExponentDigits = std::max (numExponentDigits, 1);
        for (; isDigit (*p); ++p)
            ++numExponentDigits;
        if (numExponentDigits == 0)
            return false;
    }

    // Anything left over, such as a unit after the number, refuses the text here; getDoubleValue
    // would ignore it.
    if (! p.isEmpty())
        return false;

    // JUCE's reader gathers the exponent in an int, which a long exponent overflows; such a
    // number is zero or beyond every double.
    constexpr int longestReadableExponent = 6;
    double value = 0.0;
    // "1e-9999999" has seven exponent digits and becomes 0, while "1e9999999" is refused.
    // "1e999999" is still read, comes out infinite and fails the isfinite test.
    if (numExponentDigits <= longestReadableExponent)
        value = trimmed.getDoubleValue();
    else if (negativeExponent || mantissaIsZero)
        value = negative ? -0.0 : 0.0;
    else
        return false;

    if (! std::isfinite (value))
        return false;

    result = value;
    return true;
}

bool holdsOnlyTreeAttributes (const juce::XmlElement& element)
{
    return holdsOnlyAttributes (element, { "isStateA", "presetName" }) && childrenHoldOnlyParamAttributes (element);
}

juce::ValueTree treeFromOutsideXml (const juce::XmlElement& element)
{
    return holdsOnlyTreeAttributes (element) ? juce::ValueTree::fromXml (element) : juce::ValueTree();
}

bool validateStateXml (const juce::XmlElement& element, const juce::AudioProcessorValueTreeState& apvts)
{
    if (! element.getTagName().equalsIgnoreCase (apvts.state.getType().toString()) || ! holdsOnlyTreeAttributes (element))
        return false;

    std::map<juce::String, double> seen;
    for (const auto* child : element.getChildIterator())
    {
        if (! isWellFormedParamElement (*child))
            return false;

        const auto id = child->getStringAttribute ("id");
        if (id.isEmpty() || (apvts.getParameter (id) == nullptr && id != legacyOversamplingId))
            return false;

        double value = 0.0;
        if (! parseStrictDouble (child->getStringAttribute ("value"), value))
            return false;

        // For a repeated id emplace keeps the first entry and returns it. Values compare as
        // numbers, so "0.5" and "0.50" agree, while 0.5 and 0.7 refuse the whole state.
        const auto [previous, isFirst] = seen.emplace (id, value);
        if (! isFirst && previous->second != value)
            return false;
    }
    return true;
}

bool sanitiseParamTree (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts,
                        const juce::StringArray& excludedIds)
{
    const auto stateType = apvts.state.getType();
    if (! tree.isValid() || ! tree.getType().toString().equalsIgnoreCase (stateType.toString()))
        return false;

    // Only the known parameters survive, under the exact type and without root properties: anything
    // else would be applied and saved beside them, and could grow the saved state past what the
    // next restore reads.
    juce::ValueTree repaired { stateType };
    std::set<juce::String> seen;
    for (const auto& child : tree)
    {
        if (! child.hasType (StateTree::param))
            continue;

        const auto id = child[StateTree::id].toString();
        auto* parameter = apvts.getParameter (id);
        // insert stands last so that seen gathers only ids that are kept; the step that adds
        // defaults relies on it. Of repeated children the first wins.
        if (parameter == nullptr || excludedIds.contains (id) || ! seen.insert (id).second)
            continue;

        double value = 0.0;
        if (! parseStrictDouble (child[StateTree::value].toString(), value))
            return false;

        // A ValueTree node has at most one parent, so the child is copied instead of being taken
        // out of the tree being walked.
        auto kept = child.createCopy();
        kept.setProperty (StateTree::value, legalValue (*parameter, value), nullptr);
        repaired.appendChild (kept, nullptr);
    }

    // getDefaultValue is normalised to 0..1 and has to be converted to the parameter's own units:
    // 0.5 on a linear range of 0 to 10 is stored as 5. Excluded ids get no child at all.
    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! excludedIds.contains (ranged->paramID) && seen.count (ranged->paramID) == 0)
                setParamChildValue (repaired, ranged->paramID,
                                    ranged->convertFrom0to1 (ranged->getDefaultValue()));

    // Points the caller's handle at the new tree; other handles to the old one still see the old
    // content.
    tree = repaired;
    return true;
}

void setParamChildValue (juce::ValueTree& tree, const juce::String& paramId, double value)
{
    // child is a handle to the node itself, so setting its property changes the tree. The search
    // stops at the first match, and later children with the same id keep their values.
    for (auto child : tree)
    {
        if (child.hasType (StateTree::param) && child[StateTree::id].toString() == paramId)
        {
            child.setProperty (StateTree::value, value, nullptr);
            return;
        }
    }

    juce::ValueTree child { StateTree::param };
    child.setProperty (StateTree::id, paramId, nullptr);
    child.setProperty (StateTree::value, value, nullptr);
    tree.appendChild (child, nullptr);
}
