/*
 * Offers one input to a processor and reports the first rule that the result breaks, as text, with
 * an empty string meaning that all held. Both entry points save the state, offer the input, learn
 * whether it was taken and hand all this to one shared check. The processor is not reset
 * afterwards, so an input meets whatever the previous one left behind.
 */
#include "StateInputCheck.h"
#include "presets/PresetManager.h"
#include "processor/SlotTree.h"
#include "stateformat/StateValidation.h"

#include <cmath>

namespace kavro::test
{
namespace
{
juce::MemoryBlock save (KavroAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Snapping must return exactly the same float, so a value close to a step still fails: with steps
// of 0.01, 1.234 snaps to 1.23 and is not legal.
bool isLegal (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    return std::isfinite (value) && value >= range.start && value <= range.end
        && range.snapToLegalValue (value) == value;
}

// A float parameter is read directly because convertFrom0to1 snaps its result, which would hide a
// stored value that lies between steps.
float storedValue (const juce::RangedAudioParameter& parameter)
{
    if (auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*> (&parameter))
        return floatParameter->get();
    return parameter.convertFrom0to1 (parameter.getValue());
}

juce::String checkLiveParameters (KavroAudioProcessor& p)
{
    for (auto* base : p.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (parameter == nullptr)
            continue;
        const auto normalised = parameter->getValue();
        // The range test is written as a negation so that NaN, for which both comparisons are
        // false, counts as a failure.
        if (! (normalised >= 0.0f && normalised <= 1.0f) || ! isLegal (*parameter, storedValue (*parameter)))
            return "live parameter " + parameter->paramID + " is not a legal value";
    }
    return {};
}

// Each slot holds exactly one legal value per tracked parameter and nothing else.
juce::String checkSlot (KavroAudioProcessor& p, int slot)
{
    // A failed read that leaves the blob empty means an empty slot, which is allowed; a failed
    // read with bytes in the blob is an error.
    juce::MemoryBlock blob;
    if (! p.readSlotBlob (slot, blob))
        return blob.isEmpty() ? juce::String() : "slot " + juce::String (slot) + " holds an unreadable blob";

    // The exact count together with the lookup of each id below rules out extra and repeated
    // children.
    const auto tree = slotTreeFromBlob (blob);
    if (tree.getNumChildren() != numTrackedParams)
        return "slot " + juce::String (slot) + " holds " + juce::String (tree.getNumChildren()) + " children";

    for (auto* id : trackedParamIds)
    {
        // For a missing id this is an invalid tree, whose type test fails below, so no separate
        // check is needed.
        const auto child = tree.getChildWithProperty ("id", id);
        const auto text = child["value"].toString();
        double value = 0.0;
        if (! child.hasType ("PARAM") || ! parseStrictDouble (text, value))
            return "slot " + juce::String (slot) + " misses " + id;
        if (! isLegal (*p.apvts.getParameter (id), (float) value))
            return "slot " + juce::String (slot) + " holds an illegal " + id + " of " + text;
    }
    return {};
}

juce::String checkSlotMetadata (KavroAudioProcessor& p)
{
    for (int slot : { 0, 1 })
    {
        const auto mask = p.getStateSlots().getDirtyMask (slot);
        // 0x7fff sets bits 0 to 14; 0x8000 is the first mask refused.
        if (mask > 0x7fffu)
            return "mask of slot " + juce::String (slot) + " has more than 15 bits";

        std::vector<float> baseline;
        p.readSlotBaseline (slot, baseline);
        for (auto value : baseline)
            if (! (value >= 0.0f && value <= 1.0f))
                return "starting point of slot " + juce::String (slot) + " outside 0..1";
    }
    if (p.getStateSlots().getActiveSlot() != 0 && p.getStateSlots().getActiveSlot() != 1)
        return "the active slot is neither A nor B";
    return {};
}

juce::String checkEverything (KavroAudioProcessor& p)
{
    // All four checks run before the loop starts, and the order of the list decides which failure
    // is reported.
    for (const auto& failure : { checkLiveParameters (p), checkSlotMetadata (p), checkSlot (p, 0), checkSlot (p, 1) })
        if (failure.isNotEmpty())
            return failure;
    return {};
}
// True when the restore took the state: every accepted restore signals a state change.
bool restore (KavroAudioProcessor& p, const void* data, size_t sizeInBytes)
{
    // setStateInformation returns nothing, so acceptance is read from this counter, which must be
    // taken before the call.
    const auto counter = p.getStateSlots().getStateChangeCounter();
    // The call takes an int. Larger sizes are cut to its maximum, as a bare cast could turn them
    // negative.
    p.setStateInformation (data, (int) std::min (sizeInBytes, (size_t) std::numeric_limits<int>::max()));
    return p.getStateSlots().getStateChangeCounter() != counter;
}

// What the processor holds now must save into a state that the next restore accepts and that
// saves back to the same bytes.
juce::String checkRoundTrip (KavroAudioProcessor& p)
{
    const auto saved = save (p);
    if (! restore (p, saved.getData(), saved.getSize()))
        return "a saved state is refused by the next restore";
    if (save (p) != saved)
        return "a saved state does not restore to the same bytes";
    return {};
}

// Checks what must hold after an input was offered: a refused input changed nothing, and an
// accepted one left legal values that survive a save and restore and a switch away and back.
juce::String checkAfterInput (KavroAudioProcessor& p, bool accepted, const juce::MemoryBlock& before)
{
    // Must come first: the slot switches below may alter what a save returns.
    if (! accepted && save (p) != before)
        return "a refused input changed the saved state";

    if (auto failure = checkEverything (p); failure.isNotEmpty())
        return failure;

    if (accepted)
        if (auto failure = checkRoundTrip (p); failure.isNotEmpty())
            return failure;

    // Selecting B and then A visits both slots whichever was active, and leaves A selected for the
    // next input.
    p.selectSlotB();
    p.selectSlotA();
    return checkEverything (p);
}
} // namespace

juce::String restoreAndCheck (KavroAudioProcessor& p, const void* data, size_t sizeInBytes, bool* accepted)
{
    const auto before = save (p);
    const auto taken = restore (p, data, sizeInBytes);
    // Set before the checks, so the caller learns the outcome even when a rule is broken.
    if (accepted != nullptr)
        *accepted = taken;
    return checkAfterInput (p, taken, before);
}

juce::String loadPresetAndCheck (KavroAudioProcessor& p, const juce::File& file, const void* data, size_t sizeInBytes)
{
    // Overwrites the file's contents; if that fails, the processor has not been touched.
    if (! file.replaceWithData (data, sizeInBytes))
        return "the preset file cannot be written";

    const auto before = save (p);
    // Here acceptance is the loader's own return value, not a change of the state counter.
    const auto accepted = p.getPresetManager().loadPresetFile (file);
    return checkAfterInput (p, accepted, before);
}
} // namespace kavro::test
