/*
 * Reduces both forms of the state to one parameter tree per slot, so that the attribute check
 * treats them alike.
 */
#include "SavedState.h"
#include "StateDecoding.h"
#include "StateValidation.h"

namespace SavedState
{
const juce::XmlElement* childIgnoringCase (const juce::XmlElement& parent, const char* tag)
{
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> slotDocument (const juce::XmlElement& root, bool currentForm, int slot)
{
    // The slot makes no difference here: 0 and 1 each get their own copy of the whole root.
    if (! currentForm)
        return std::make_unique<juce::XmlElement> (root);

    juce::MemoryBlock blob;
    // slot indexes the names unchecked and must be 0 or 1.
    if (const auto* stateChild = childIgnoringCase (root, slotNames[slot].state))
        if (StateDecoding::decodeBlockText (stateChild->getAllSubText(), StateDecoding::maxSlotBlobBytes, blob))
            return StateDecoding::xmlFromBinary (blob.getData(), blob.getSize());
    return nullptr;
}

bool holdsForeignTreeAttributes (const juce::MemoryBlock& state)
{
    const auto root = StateDecoding::xmlFromBinary (state.getData(), state.getSize());
    if (root == nullptr)
        return false;

    // An unreadable state or another root also gives false, so false alone does not mean that the
    // state can be restored.
    const auto currentForm = root->getTagName().equalsIgnoreCase (currentFormTag);
    if (! currentForm && ! root->getTagName().equalsIgnoreCase (parameterTreeTag))
        return false;

    // A slot without a document is skipped, so a missing A does not hide a foreign attribute in B.
    for (int slot : { 0, 1 })
        if (const auto document = slotDocument (*root, currentForm, slot))
            if (! holdsOnlyTreeAttributes (*document))
                return true;
    return false;
}
} // namespace SavedState
