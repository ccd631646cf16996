// libFuzzer entry: every input is handed to setStateInformation of one long-lived processor.
#include "StateInputCheck.h"
#include "FuzzProcessor.h"
#include "stateformat/StateDecoding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);

namespace
{
// JUCE's binary XML wrapper around raw text, whatever the text holds.
juce::MemoryBlock wrapAsBinaryXml (const void* text, size_t numBytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text, numBytes);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Mutates the parameter tree text inside STATE_A or STATE_B of a saved state, which byte-level
// mutations of the outer state rarely reach through the binary and text encodings.
size_t mutateSlotDocument (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    auto root = StateDecoding::xmlFromBinary (data, size);
    auto* slot = root != nullptr ? root->getChildByName ((seed & 2) != 0 ? "STATE_A" : "STATE_B") : nullptr;
    juce::MemoryBlock blob;
    if (slot == nullptr || ! StateDecoding::decodeBlockText (slot->getAllSubText(), StateDecoding::maxSlotBlobBytes, blob)
        || blob.getSize() <= 9)
        return 0;

    std::vector<uint8_t> text (std::max (blob.getSize() * 2, (size_t) 4096));
    std::memcpy (text.data(), static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
    const auto textSize = LLVMFuzzerMutate (text.data(), blob.getSize() - 9, text.size());

    slot->deleteAllChildElements();
    slot->addTextElement (wrapAsBinaryXml (text.data(), textSize).toBase64Encoding());

    // Not copyXmlToBinary: its single-line writer streams a null line break after a text node
    // that precedes an element, which a mutated outer state may well contain.
    const auto outerText = root->toString (juce::XmlElement::TextFormat().withoutHeader());
    const auto mutated = wrapAsBinaryXml (outerText.toRawUTF8(), outerText.getNumBytesAsUTF8());
    if (mutated.getSize() > maxSize)
        return 0;
    std::memcpy (data, mutated.getData(), mutated.getSize());
    return mutated.getSize();
}
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    if ((seed & 1) != 0)
        if (const auto mutatedSize = mutateSlotDocument (data, size, maxSize, seed); mutatedSize > 0)
            return mutatedSize;
    return LLVMFuzzerMutate (data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto failure = kavro::test::restoreAndCheck (kavro::test::fuzzProcessor(), data, size);
    if (failure.isNotEmpty())
    {
        std::fprintf (stderr, "state check failed: %s\n", failure.toRawUTF8());
        std::abort();
    }
    return 0;
}
