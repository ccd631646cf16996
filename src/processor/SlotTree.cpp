/*
 * Trims, resets and converts the parameter trees that slots keep, between juce::ValueTree and a
 * binary XML blob. The edits work on the caller's tree in place and pass no undo manager, so they
 * leave no undo step.
 */
#include "SlotTree.h"
#include "stateformat/ParameterIds.h"
#include "stateformat/StateDecoding.h"
#include "stateformat/StateValidation.h"

void removeParamById (juce::ValueTree& tree, const juce::String& paramId)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        // Only direct children are compared, unlike setParamValuesToDefaults(), which also goes
        // into nested trees.
        if (child.hasType (StateTree::param) && child[StateTree::id].toString() == paramId)
            tree.removeChild (i, nullptr);
    }
}

void stripSlotTree (juce::ValueTree& tree)
{
    removeParamById (tree, "Oversampling");
    tree.removeProperty ("isStateA", nullptr);
    tree.removeProperty ("presetName", nullptr);
    removeParamById (tree, ParamIds::bypassOn);
}

void setParamValuesToDefaults (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts)
{
    // The copied child still refers to the same node, so setting its property changes the caller's
    // tree.
    for (auto child : tree)
    {
        // The tree stores real values, hence the conversion from the 0-to-1 default; an entry
        // whose id names no parameter keeps its value.
        if (child.hasType (StateTree::param))
            if (auto* parameter = apvts.getParameter (child[StateTree::id].toString()))
                child.setProperty (StateTree::value, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);

        setParamValuesToDefaults (child, apvts);
    }
}

juce::ValueTree slotTreeFromBlob (const void* data, size_t sizeInBytes)
{
    if (auto xml = StateDecoding::xmlFromBinary (data, sizeInBytes))
        return treeFromOutsideXml (*xml);
    return {};
}

juce::ValueTree slotTreeFromBlob (const juce::MemoryBlock& blob)
{
    return slotTreeFromBlob (blob.getData(), blob.getSize());
}

juce::MemoryBlock slotBlobFromTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock blob;
    // An invalid tree yields no XML, and the blob stays empty.
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}
