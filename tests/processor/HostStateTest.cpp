/*
 * Saves the plug-in's state from processors set up in known ways, restores it as it is or edited,
 * damaged or hostile, and compares what the receiving processor then holds and saves. The standard
 * is byte equality: a state that is taken must save back to itself, and one that is refused must
 * leave the earlier state as it was. The fixture parses one saved state to XML and hands each row
 * its own copy to edit. Setup steps depend on their order, because slot switches and baseline
 * captures decide which later changes count as modifications.
 */
#include "StateInputCheck.h"
#include "StateTestSupport.h"
#include "processor/PresetKeyRule.h"
#include "stateformat/StateDecoding.h"
#include "stateformat/StateValidation.h"

#include <gtest/gtest.h>

using namespace kavro::test;

namespace
{
// The values a slot's dirty mask is measured against. The rows below expect 15 of them, each from
// 0 to 1.
std::vector<float> baselineOf (KavroAudioProcessor& p, int slot)
{
    std::vector<float> values;
    p.readSlotBaseline (slot, values);
    return values;
}

// Packs floats the way a BASELINE child holds them. JUCE writes the byte count and a dot before
// the payload, so 15 values give a text starting with "60."; passing 14 or 16 values makes a block
// of the wrong size.
juce::String startingPointText (std::vector<float> values)
{
    juce::MemoryOutputStream out;
    for (auto v : values)
        out.writeFloat (v);
    return out.getMemoryBlock().toBase64Encoding();
}

// The child must already exist in the root. Its old text is removed first, because getAllSubText
// would otherwise join the old and the new text.
void setChildText (juce::XmlElement& root, const char* tag, const juce::String& text)
{
    auto* child = root.getChildByName (tag);
    child->deleteAllChildElements();
    child->addTextElement (text);
}

// Two different slots, B active, both modified against their starting points.
void configureSource (KavroAudioProcessor& p)
{
    p.prepareToPlay (48000.0, 512);
    endSuppression (p);
    // These two changes come before the baseline is captured, so they are part of slot A's
    // starting point. Only inGainDb changes after it, which leaves slot A with just bit 0 in its
    // dirty mask.
    setReal (p, "clampCeilDb", -3.0f);
    setReal (p, "releaseMs", 80.0f);
    p.getStateSlots().setSlotPresetPath (0, "User/Alpha");
    p.captureBaseline (0);
    setReal (p, "inGainDb", 2.0f);

    p.selectSlotB();
    // Changes made while a suppression window is open are not marked as modifications. Closing it
    // after the switch lets mode and warm show up in slot B's mask, which the save test expects as
    // bits 6 and 12.
    endSuppression (p);
    p.getStateSlots().setSlotPresetPath (1, "User/Beta");
    setReal (p, "mode", 1.0f);
    setReal (p, "warm", 1.0f);
    p.setShortcutFlags (0);
}

// Set unlike configureSource in everything a state carries: A active, bypass on, shortcuts on,
// other values and preset keys in both slots.
void configureOther (KavroAudioProcessor& p)
{
    p.prepareToPlay (48000.0, 512);
    // Slot B is filled first and slot A last, so that A ends up active, the opposite of
    // configureSource.
    p.selectSlotB();
    endSuppression (p);
    p.getStateSlots().setSlotPresetPath (1, "User/Delta");
    setReal (p, "outGainDb", -6.0f);
    setReal (p, "tube", 1.0f);

    p.selectSlotA();
    endSuppression (p);
    p.getStateSlots().setSlotPresetPath (0, "User/Gamma");
    setReal (p, "releaseMs", 300.0f);
    setReal (p, "safeLimiterMode", 1.0f);
    setReal (p, "bypassOn", 1.0f);
    p.setShortcutFlags (1);
}

// Whatever identifies the whole stored state, compared between two processors.
void expectSameState (KavroAudioProcessor& a, KavroAudioProcessor& b)
{
    for (int slot : { 0, 1 })
    {
        EXPECT_TRUE (slotTree (a, slot).isEquivalentTo (slotTree (b, slot))) << "slot " << slot;
        EXPECT_EQ (a.getSlotPresetPath (slot), b.getSlotPresetPath (slot)) << "slot " << slot;
        const auto baselineA = baselineOf (a, slot), baselineB = baselineOf (b, slot);
        // Compares bits rather than values, so 0.0 against -0.0 counts as a difference, as it
        // would in the saved bytes.
        EXPECT_EQ (0, std::memcmp (baselineA.data(), baselineB.data(), baselineA.size() * sizeof (float))) << "slot " << slot;
    }
    EXPECT_EQ (a.getStateSlots().getDirtyMask (0), b.getStateSlots().getDirtyMask (0));
    EXPECT_EQ (a.getStateSlots().getDirtyMask (1), b.getStateSlots().getDirtyMask (1));
    EXPECT_EQ ((a.getStateSlots().getActiveSlot() == 0), (b.getStateSlots().getActiveSlot() == 0));
    EXPECT_EQ (a.getStateSlots().getActiveSlot(), b.getStateSlots().getActiveSlot());
    EXPECT_EQ (realValue (a, "bypassOn"), realValue (b, "bypassOn"));
    // Just bit 0 is compared because that is the switch a state carries. The other bit records
    // that the user's own file decided the switch, which belongs to the instance and not to the
    // project.
    EXPECT_EQ ((a.getShortcutFlags() & 1), (b.getShortcutFlags() & 1));
}

// Up to eight bytes anywhere in the state overwritten at random.
juce::MemoryBlock withBytesDamaged (juce::MemoryBlock state, juce::Random& random)
{
    // One to eight writes. Two can hit the same byte, and a write can repeat the value already
    // there, so a state can come out with less damage than the count suggests.
    const auto flips = 1 + random.nextInt (8);
    for (int f = 0; f < flips; ++f)
        state[(size_t) random.nextInt ((int) state.getSize())] = (char) random.nextInt (256);
    return state;
}

// A well-formed state whose two slot texts have a few characters each overwritten at random: the
// restore reads it up to judging both slots, where most such states are refused.
juce::MemoryBlock withSlotTextsDamaged (juce::XmlElement state, juce::Random& random)
{
    for (auto* tag : { "STATE_A", "STATE_B" })
    {
        auto text = state.getChildByName (tag)->getAllSubText();
        const auto flips = 1 + random.nextInt (4);
        // The new characters run from '!' to '~', so none is a control character or a space. The
        // XML writer escapes those with a meaning in markup, which keeps the outer document
        // readable and moves the damage into the slot decoding.
        for (int f = 0; f < flips; ++f)
            text = text.replaceSection (random.nextInt (text.length()), 1,
                                        juce::String::charToString ((juce::juce_wchar) ('!' + random.nextInt (94))));
        setChildText (state, tag, text);
    }
    return binaryOf (state);
}
} // namespace

// Fixes the saved format by name and by position, since other tests compare whole states byte for
// byte and a reordered attribute would change the bytes.
TEST (HostState, SaveWritesTheDocumentedElement)
{
    KavroAudioProcessor p;
    configureSource (p);
    const auto xml = xmlOf (saveState (p));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KavroState");

    const juce::StringArray attributes { "isStateA", "uiShortcutsEnabled", "globalBypassOn", "presetAPath",
                                         "presetBPath", "dirtyMaskA", "dirtyMaskB", "pluginVersion" };
    ASSERT_EQ (xml->getNumAttributes(), attributes.size());
    for (int i = 0; i < attributes.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), attributes[i]);
    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (xml->getStringAttribute ("presetBPath"), "User/Beta");
    // The masks follow from the order of steps in configureSource: A was changed once after its
    // baseline was captured, B twice after the switch.
    EXPECT_EQ (xml->getIntAttribute ("dirtyMaskA"), (int) bit (0));
    EXPECT_EQ (xml->getIntAttribute ("dirtyMaskB"), (int) (bit (6) | bit (12)));
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), KAVRO_VERSION_STRING);

    const juce::StringArray children { "STATE_A", "STATE_B", "BASELINE_A", "BASELINE_B" };
    ASSERT_EQ (xml->getNumChildElements(), children.size());
    for (int i = 0; i < children.size(); ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), children[i]);
    // 15 floats of 4 bytes each make the 60 that JUCE puts in front of the encoded text.
    EXPECT_TRUE (xml->getChildElement (2)->getAllSubText().startsWith ("60."));
}

TEST (HostState, RestoreIntoAFreshInstanceGivesTheSameStateAndTheSameBytes)
{
    KavroAudioProcessor source;
    configureSource (source);
    setReal (source, "bypassOn", 1.0f);
    const auto saved = saveState (source);

    // This instance is never prepared for playing, so the restore has to set up the slots by
    // itself.
    KavroAudioProcessor restored;
    restoreState (restored, saved);
    expectSameState (source, restored);
    EXPECT_TRUE (restored.getStateSlots().areInitialised());
    EXPECT_EQ (realValue (restored, "mode"), 1.0f);
    EXPECT_EQ (saveState (restored), saved);

    // Hosts' validators compare get, set, get on one instance.
    restoreState (source, saved);
    EXPECT_EQ (saveState (source), saved);
}

TEST (HostState, RandomSettingsSurviveARoundTripBitForBit)
{
    // The fixed seed gives the same 40 rounds on each run, so a round number in a failure message
    // is enough to repeat it.
    juce::Random random (7);
    for (int round = 0; round < 40; ++round)
    {
        KavroAudioProcessor source;
        source.prepareToPlay (48000.0, 512);
        for (int slot : { 0, 1 })
        {
            // Both slots are filled through the live parameters, which belong to whichever slot is
            // active, so each slot has to be selected before its values are set.
            slot == 0 ? source.selectSlotA() : source.selectSlotB();
            endSuppression (source);
            for (auto* id : trackedParamIds)
                if (random.nextBool())
                    parameter (source, id).setValueNotifyingHost (random.nextFloat());
            // In about half the cases the new values become the starting point and the slot is
            // unmodified; in the others its mask stays set. Both kinds of slot therefore go
            // through the round trip.
            if (random.nextBool())
                source.captureBaseline (slot);
        }
        const auto saved = saveState (source);

        KavroAudioProcessor restored;
        restoreState (restored, saved);
        const auto again = saveState (restored);
        ASSERT_EQ (again, saved) << "round " << round;
        // The second restore goes over an instance that already holds this state, which would show
        // a restore that adds to what is there or depends on a fresh instance.
        restoreState (restored, again);
        ASSERT_EQ (saveState (restored), saved) << "round " << round;
        expectSameState (source, restored);
    }
}

TEST (HostState, AnInactiveSlotResetToItsDefaultsReloadsUnmodified)
{
    KavroAudioProcessor source;
    configureSource (source);
    // Slot B has to be inactive here, so that its contents are replaced through the stored blob
    // and not through the live parameters.
    source.selectSlotA();

    // What the editor's "Reset to default" does for the inactive slot.
    auto defaults = source.apvts.copyState();
    // The copied tree holds the live values of slot A. They are set to defaults and the tree is
    // stripped to what a slot keeps before it becomes slot B's blob.
    setParamValuesToDefaults (defaults, source.apvts);
    stripSlotTree (defaults);
    ASSERT_TRUE (source.writeSlotBlob (1, slotBlobFromTree (defaults)));
    source.writeSlotMeta (1, "Factory/Default", false, false, {});

    KavroAudioProcessor restored;
    restoreState (restored, saveState (source));
    restored.selectSlotB();
    EXPECT_EQ (realValue (restored, "mode"), 0.0f);
    // Slot B had mode and warm marked as modified before the reset. A mask that outlived the
    // reset, in the saved state or in the source, would show here after the switch.
    EXPECT_EQ (restored.getStateSlots().getDirtyMask (1), 0u);

    source.selectSlotB();
    EXPECT_EQ (source.getStateSlots().getDirtyMask (1), 0u);
}

// A damaged or hostile state is refused, leaving the saved state byte for byte, or taken as a
// state that saves and restores to itself; either way the plug-in goes on rendering finite audio.
// The damaged state comes from a processor set otherwise, so any trace of a refused one shows.
TEST (HostState, DamagedOrHostileStatesAreRefusedOrTakenWhole)
{
    KavroAudioProcessor source;
    configureSource (source);
    const auto sourceState = saveState (source);

    KavroAudioProcessor p;
    configureOther (p);
    const auto before = saveState (p);

    // With this fixed seed the loop alternates two kinds of damage, 150 rounds each: raw bytes,
    // which often break the container, and slot texts, which get past it to the slot checks.
    juce::Random random (3);
    int taken = 0;
    for (int i = 0; i < 300; ++i)
    {
        const auto damaged = i % 2 == 0 ? withBytesDamaged (sourceState, random)
                                        : withSlotTextsDamaged (*xmlOf (sourceState), random);

        auto accepted = false;
        // An empty string means that the check found nothing wrong, whether the state was taken or
        // refused; the flag tells which of the two happened.
        EXPECT_EQ (restoreAndCheck (p, damaged.getData(), damaged.getSize(), &accepted), juce::String()) << "damage " << i;
        EXPECT_TRUE (rendersFiniteAudio (p)) << "damage " << i;
        taken += accepted ? 1 : 0;
        // Each round has to start from the same state. The assertion stops the loop if that fails,
        // since later rounds would then be compared with the wrong bytes.
        restoreState (p, before);
        ASSERT_EQ (saveState (p), before) << "damage " << i;
    }
    // These two bounds keep the loop meaningful: if all states were refused, or all were taken,
    // one half of the promise would go untested without any failure.
    EXPECT_GT (taken, 0) << "some damage leaves a readable state";
    EXPECT_LT (taken, 300) << "some damage is refused";

    // A null pointer with size 0, and a valid pointer with a negative size, which would become a
    // huge length if it were converted to an unsigned type.
    p.setStateInformation (nullptr, 0);
    p.setStateInformation ("x", -5);
    EXPECT_EQ (saveState (p), before) << "nothing to read is refused";
    EXPECT_TRUE (rendersFiniteAudio (p));
}

// One saved state, edited in one way per row, restored into a fresh prepared instance.
class HostStateRestore : public ::testing::Test
{
protected:
    HostStateRestore()
    {
        // The source stays alive next to its parsed state, because later checks compare restored
        // baselines with its own.
        configureSource (source);
        canonical = xmlOf (saveState (source));
    }

    // One edit and its expected result: make turns a copy of the canonical state into the bytes to
    // restore, setUp prepares the target before the restore, and check looks at the target
    // afterwards. A row without setUp gets one that does nothing.
    struct Row
    {
        const char* name;
        std::function<juce::MemoryBlock (juce::XmlElement&)> make;
        std::function<void (KavroAudioProcessor&)> check;
        std::function<void (KavroAudioProcessor&)> setUp = [] (KavroAudioProcessor&) {};
    };

    // The edit is captured by value because the returned function runs later, when the argument of
    // this call is gone.
    static std::function<juce::MemoryBlock (juce::XmlElement&)> edited (std::function<void (juce::XmlElement&)> edit)
    {
        return [edit] (juce::XmlElement& state) { edit (state); return binaryOf (state); };
    }

    // Replaces slot A's tree alone, encoded as a save would encode it. Slot B and all attributes
    // stay valid, so a bad tree here tests the repair from B.
    static std::function<juce::MemoryBlock (juce::XmlElement&)> withSlotA (const juce::String& slotXml)
    {
        return edited ([slotXml] (juce::XmlElement& s) { setChildText (s, "STATE_A", binaryOf (slotXml).toBase64Encoding()); });
    }

    // A state whose root is the parameter tree itself, without slots, baselines or masks. The
    // canonical state passed in is ignored.
    static std::function<juce::MemoryBlock (juce::XmlElement&)> plainForm (const char* tag)
    {
        return [tag] (juce::XmlElement&) { return binaryOf (paramsXml ({ { "inGainDb", "4" }, { "bypassOn", "1" } }, tag)); };
    }

    // Each row gets a new processor and a fresh copy of the canonical XML, so no edit or restored
    // value reaches the next row.
    void run (const std::vector<Row>& rows)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            KavroAudioProcessor target;
            target.prepareToPlay (48000.0, 512);
            row.setUp (target);
            auto state = *canonical;
            restoreState (target, row.make (state));
            target.handleAsyncUpdate(); // the recompute the restore's parameter changes ask for
            row.check (target);
        }
    }

    // Slot A was refused and repaired from B, which becomes active.
    void expectACopyOfB (KavroAudioProcessor& t)
    {
        // The canonical state already asks for B, so this proves a switch of the active slot only
        // in the row that sets isStateA to 1.
        EXPECT_EQ (t.getStateSlots().getActiveSlot(), 1);
        EXPECT_FALSE ((t.getStateSlots().getActiveSlot() == 0));
        EXPECT_TRUE (slotTree (t, 0).isEquivalentTo (slotTree (t, 1)));
        EXPECT_EQ (t.getSlotPresetPath (0), "User/Beta");
        EXPECT_EQ (baselineOf (t, 0), baselineOf (t, 1));
        // The live parameter has to follow as well: mode is 1 in slot B, so this shows that B's
        // values reached the processor and not just the stored slots.
        EXPECT_EQ (realValue (t, "mode"), 1.0f);
    }

    KavroAudioProcessor source;
    std::unique_ptr<juce::XmlElement> canonical;
};

// A bad part is repaired where a sensible value exists. Masks keep their low 15 bits: 65535 and -1
// both give 32767, while -2147483648 has only bit 31 set and gives 0. Starting points outside 0 to
// 1 are clamped, so -2 becomes 0. A slot tree that cannot be read is replaced by the other slot's.
TEST_F (HostStateRestore, EdgeCases)
{
    const auto expectACopyOfBWithA = [this] (KavroAudioProcessor& t) { expectACopyOfB (t); };
    const auto requestA = [] (juce::XmlElement& s) { s.setAttribute ("isStateA", 1); };
    // Names the same parameter twice. Two different values leave no way to tell which one is
    // meant, so the slot is refused; two equal values are taken as one.
    const auto modeTwice = [] (const char* first, const char* second)
    {
        return juce::String ("<KavroParams><PARAM id=\"mode\" value=\"") + first + "\"/><PARAM id=\"mode\" value=\""
             + second + "\"/></KavroParams>";
    };

    run ({
        { "damaged STATE_A while A is requested",
          edited ([&] (juce::XmlElement& s) { requestA (s); setChildText (s, "STATE_A", "garbage"); }),
          expectACopyOfBWithA },
        { "negative byte count", edited ([] (juce::XmlElement& s) { setChildText (s, "STATE_A", "-1.AAAA"); }), expectACopyOfBWithA },
        { "huge byte count", edited ([] (juce::XmlElement& s) { setChildText (s, "STATE_A", "2000000000.x"); }), expectACopyOfBWithA },
        { "count without payload", edited ([] (juce::XmlElement& s) { setChildText (s, "STATE_A", "60."); }), expectACopyOfBWithA },
        { "STATE_A missing", edited ([] (juce::XmlElement& s) { s.removeChildElement (s.getChildByName ("STATE_A"), true); }), expectACopyOfBWithA },
        { "unknown parameter id", withSlotA (paramsXml ({ { "foo", "1" } })), expectACopyOfBWithA },
        { "value not a number", withSlotA (paramsXml ({ { "mode", "abc" } })), expectACopyOfBWithA },
        { "two different values for mode", withSlotA (modeTwice ("0", "1")), expectACopyOfBWithA },
        { "slot tree of another type", withSlotA (paramsXml ({ { "mode", "1" } }, "Other")), expectACopyOfBWithA },
        { "two equal values for mode", withSlotA (modeTwice ("1", "1")),
          [] (KavroAudioProcessor& t) {
              const auto tree = slotTree (t, 0);
              EXPECT_EQ ((float) tree.getChildWithProperty ("id", "mode")["value"], 1.0f);
              // Looking up the value would find the first match even if both entries had been
              // kept, so the entries are counted.
              int modes = 0;
              for (const auto& child : tree)
                  modes += child["id"].toString() == "mode" ? 1 : 0;
              EXPECT_EQ (modes, 1);
          } },
        { "Oversampling and bypass inside the slot",
          withSlotA (paramsXml ({ { "Oversampling", "2" }, { "inGainDb", "4" }, { "bypassOn", "1" } })),
          [] (KavroAudioProcessor& t) {
              // The restore leaves B active, so A's values can be read from the live parameters
              // only after this switch.
              t.selectSlotA();
              EXPECT_EQ (realValue (t, "inGainDb"), 4.0f);
              // The slot tree says 1, but bypass belongs to the whole state and is read from the
              // root's globalBypassOn, so the slot's entry has no effect.
              EXPECT_EQ (realValue (t, "bypassOn"), 0.0f);
              EXPECT_EQ (realValue (t, "releaseMs"), 150.0f); // missing: default
              EXPECT_FALSE (slotTree (t, 0).getChildWithProperty ("id", "Oversampling").isValid());
          } },
        { "lower-case param child",
          withSlotA ("<KavroParams><param id=\"warm\" value=\"1\"/><PARAM id=\"inGainDb\" value=\"4\"/></KavroParams>"),
          [] (KavroAudioProcessor& t) {
              // The lower-case child is not read as a parameter: warm stays at its default of 0
              // although the text says 1. The repair then fills in the missing parameters, which
              // brings the tree to its full number of children.
              const auto tree = slotTree (t, 0);
              EXPECT_EQ (tree.getNumChildren(), numTrackedParams);
              for (const auto& child : tree)
                  EXPECT_TRUE (child.hasType ("PARAM"));
              EXPECT_EQ ((float) tree.getChildWithProperty ("id", "warm")["value"], 0.0f);
              // The repaired slot is accepted again on the next restore.
              KavroAudioProcessor next;
              restoreState (next, saveState (t));
              EXPECT_EQ ((float) slotValue (next, 0, "inGainDb"), 4.0f);
              EXPECT_EQ (next.getSlotPresetPath (0), "User/Alpha");
          } },
        { "plain form", plainForm ("KavroParams"),
          [] (KavroAudioProcessor& t) {
              // With a single tree and no slot information, both slots get the same values and the
              // default key, A becomes active, and neither slot counts as modified.
              EXPECT_TRUE ((t.getStateSlots().getActiveSlot() == 0));
              EXPECT_TRUE (slotTree (t, 0).isEquivalentTo (slotTree (t, 1)));
              EXPECT_EQ (realValue (t, "inGainDb"), 4.0f);
              EXPECT_EQ (t.getSlotPresetPath (0), "Factory/Default");
              EXPECT_EQ (t.getSlotPresetPath (1), "Factory/Default");
              EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 0u);
              EXPECT_EQ (t.getStateSlots().getDirtyMask (1), 0u);
              EXPECT_EQ (realValue (t, "bypassOn"), 1.0f); // kept live
              // The plain form carries no shortcut switch, so the 0 from the row's setUp has to
              // survive the restore.
              EXPECT_EQ (t.getShortcutFlags(), 0);
          },
          [] (KavroAudioProcessor& t) { setReal (t, "bypassOn", 1.0f); t.setShortcutFlags (0); } },
        { "plain form, tag in lower case", plainForm ("kavroparams"),
          [] (KavroAudioProcessor& t) {
              EXPECT_EQ (realValue (t, "inGainDb"), 4.0f);
              EXPECT_EQ ((float) slotValue (t, 1, "inGainDb"), 4.0f);
              // The tag is matched without regard to case, but the stored tree gets the proper
              // type name, so a later save does not carry the odd spelling on.
              EXPECT_TRUE (slotTree (t, 1).hasType ("KavroParams"));
          } },
        { "plain form, tag in upper case", plainForm ("KAVROPARAMS"),
          [] (KavroAudioProcessor& t) { EXPECT_EQ ((float) slotValue (t, 1, "inGainDb"), 4.0f); } },
        { "BASELINE_B of 64 bytes",
          edited ([] (juce::XmlElement& s) {
              // 16 floats are 64 bytes, one value more than needed. The last one differs from the
              // rest, so it would stand out if the extra value were kept instead of dropped.
              std::vector<float> values (16, 0.25f);
              values[15] = 99.0f;
              setChildText (s, "BASELINE_B", startingPointText (values));
          }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (baselineOf (t, 1), std::vector<float> (15, 0.25f)); } },
        { "BASELINE_A of 56 bytes",
          edited ([] (juce::XmlElement& s) { setChildText (s, "BASELINE_A", startingPointText (std::vector<float> (14, 0.25f))); }),
          [this] (KavroAudioProcessor& t) {
              // 14 floats are 56 bytes, too few for a starting point, so the text is not used. The
              // saved mask had bit 0 set; it becomes 0 because the slot is now measured against
              // its own values.
              EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 0u); // inactive, starting point from its own values
              EXPECT_NE (baselineOf (t, 0), baselineOf (source, 0));
              // Making the slot active must give the same answer, which shows that the mask of 0
              // agrees with the new starting point.
              t.selectSlotA();
              EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 0u);
          } },
        { "BASELINE_A not finite",
          edited ([] (juce::XmlElement& s) {
              // A single NaN among valid values. It compares unequal to everything, itself
              // included, so once inside a starting point its parameter could never match again.
              std::vector<float> values (15, 0.5f);
              values[3] = std::numeric_limits<float>::quiet_NaN();
              setChildText (s, "BASELINE_A", startingPointText (values));
          }),
          [] (KavroAudioProcessor& t) {
              for (auto v : baselineOf (t, 0))
                  EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
              // The saved mask had bit 0 set. Its return to 0 shows that the starting point was
              // rebuilt from the slot's values.
              EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 0u);
          } },
        { "starting point out of range",
          edited ([] (juce::XmlElement& s) { setChildText (s, "BASELINE_A", startingPointText (std::vector<float> (15, -2.0f))); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (baselineOf (t, 0), std::vector<float> (15, 0.0f)); } },
        { "mask with bits above bit 14", edited ([] (juce::XmlElement& s) { s.setAttribute ("dirtyMaskA", 65535); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 32767u); } },
        { "mask of -1", edited ([] (juce::XmlElement& s) { s.setAttribute ("dirtyMaskA", "-1"); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 32767u); } },
        { "mask at the edge of int", edited ([] (juce::XmlElement& s) { s.setAttribute ("dirtyMaskA", "-2147483648"); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (t.getStateSlots().getDirtyMask (0), 0u); } },
        { "shortcut switch decided by the user's file",
          edited ([] (juce::XmlElement& s) { s.setAttribute ("uiShortcutsEnabled", 0); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (t.getShortcutFlags(), 3); },
          [] (KavroAudioProcessor& t) { t.setShortcutFlags (3); } },
        { "shortcut switch from the project",
          edited ([] (juce::XmlElement& s) { s.setAttribute ("uiShortcutsEnabled", 0); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (t.getShortcutFlags(), 0); } },
        { "bypass from the project", edited ([] (juce::XmlElement& s) { s.setAttribute ("globalBypassOn", 1); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (realValue (t, "bypassOn"), 1.0f); } },
        { "no active-slot attribute: A", edited ([] (juce::XmlElement& s) { s.removeAttribute ("isStateA"); }),
          [] (KavroAudioProcessor& t) {
              // Without the attribute A is chosen, although the source had B active. A's own
              // ceiling and its saved modification have to come with it.
              EXPECT_TRUE ((t.getStateSlots().getActiveSlot() == 0));
              EXPECT_EQ (realValue (t, "clampCeilDb"), -3.0f);
              EXPECT_EQ (t.getStateSlots().getDirtyMask (0), bit (0));
          } },
        { "no preset key attribute", edited ([] (juce::XmlElement& s) { s.removeAttribute ("presetAPath"); }),
          [] (KavroAudioProcessor& t) { EXPECT_EQ (t.getSlotPresetPath (0), "Factory/Default"); } },
        { "child tags in another case",
          edited ([] (juce::XmlElement& s) {
              // If the renamed slot were not found, A would be repaired from B and lose its
              // ceiling of -3; if the renamed baseline were not found, it would be rebuilt from
              // the slot's values and differ from the source's.
              s.getChildByName ("STATE_A")->setTagName ("state_a");
              s.getChildByName ("BASELINE_A")->setTagName ("Baseline_A");
          }),
          [this] (KavroAudioProcessor& t) {
              EXPECT_EQ ((float) slotValue (t, 0, "clampCeilDb"), -3.0f);
              EXPECT_EQ (baselineOf (t, 0), baselineOf (source, 0));
          } },
    });
}

TEST_F (HostStateRestore, RefusedStatesChangeNothing)
{
    // 20,000 open tags without a closing one. JUCE's XML parser calls itself for each nested
    // element, so such a text has to be turned away before the nesting uses up the stack.
    juce::String deep;
    for (int i = 0; i < 20000; ++i)
        deep << "<a>";

    const std::vector<std::pair<const char*, juce::MemoryBlock>> rows {
        { "both slots damaged", [this] {
              // With one damaged slot the other would fill in for it. Damaging both leaves nothing
              // to repair from, so the whole state has to be refused.
              auto s = *canonical;
              setChildText (s, "STATE_A", "garbage");
              setChildText (s, "STATE_B", "3.AAAA");
              return binaryOf (s);
          }() },
        { "foreign root", binaryOf (paramsXml ({ { "mode", "1" } }, "Other")) },
        { "deeply nested", binaryOfText (deep) },
        { "cut inside the root's attributes", [this] { auto b = binaryOf (*canonical); b.setSize (40); return b; }() },
        { "not XML", juce::MemoryBlock ("hello world, not a state", 24) },
        { "plain form with a bad value", binaryOf (paramsXml ({ { "mode", "x" } })) },
    };

    // Taken once for all rows, since each refused state must leave the source exactly as the row
    // before it found it.
    const auto before = saveState (source);
    // The counter moves when a restore is taken. It catches a state that was applied and happened
    // to save to the same bytes, which the comparison of bytes alone would miss.
    const auto counter = source.getStateSlots().getStateChangeCounter();
    for (const auto& [name, data] : rows)
    {
        restoreState (source, data);
        EXPECT_EQ (saveState (source), before) << name;
        EXPECT_EQ (source.getStateSlots().getStateChangeCounter(), counter) << name;
    }
}

// Whatever a restore accepts saves into a state that the next restore accepts and that saves back
// to the same bytes, however large its accepted parts were: a key that no preset can have is
// dropped for the default key, and a slot keeps nothing but its parameters.
TEST_F (HostStateRestore, AcceptedStatesSaveIntoStatesTheNextRestoreAccepts)
{
    // The key as it stands in the text, unescaped: what the writer escapes can grow tenfold.
    const auto withKeyA = [this] (const juce::String& key)
    {
        // The key is put into the finished text because setAttribute would escape it again: the
        // '&' of "&#10;" would become "&amp;" and no line break would reach the reader.
        const auto text = canonical->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        return binaryOfText (text.replace ("presetAPath=\"User/Alpha\"", "presetAPath=\"" + key + "\""));
    };
    const auto withSlotAText = [this] (const juce::String& slotXml)
    {
        auto state = *canonical;
        setChildText (state, "STATE_A", binaryOf (slotXml).toBase64Encoding());
        return binaryOf (state);
    };
    // A slot blob just below the limit that a restore reads, which the repair then fills up.
    const auto slotNearTheLimit = []
    {
        // The padding sits in an attribute of the slot's root, which a slot does not keep. The
        // tree names just one parameter, so the repair has to add the others.
        const auto slotWithPadding = [] (int length)
        {
            return "<KavroParams presetName=\"" + juce::String::repeatedString ("x", length) + "\"><PARAM id=\"mode\" value=\"1\"/></KavroParams>";
        };
        const auto overhead = (int) binaryOf (slotWithPadding (0)).getSize();
        // Each 'x' adds one byte, so taking away the size with no padding and 16 more puts the
        // blob 16 bytes under the limit. If the padding were kept, the parameters added by the
        // repair would push the next save over it.
        return slotWithPadding ((int) StateDecoding::maxSlotBlobBytes - overhead - 16);
    }();
    // The key limit counts characters, not bytes: this character takes three bytes in UTF-8, and a
    // key of the full length still has to be kept whole.
    const auto longest = juce::String::repeatedString (juce::String::charToString (0x4e2d), maxPresetKeyLength);

    struct Case { const char* name; juce::MemoryBlock state; juce::String keyA; };
    // Short input can grow when saved: 16,000 '>' are written as "&gt;" and take 64,000
    // characters. A key kept at that size could make the saved state too large for the next
    // restore, although this one was accepted.
    const Case cases[] {
        { "a key of 16,000 '>'", withKeyA (juce::String::repeatedString (">", 16000)), defaultPresetKey },
        { "a key of 12,000 non-ASCII characters",
          withKeyA (juce::String::repeatedString (juce::String::charToString (0x4e2d), 12000)), defaultPresetKey },
        { "a key with a line break", withKeyA ("User/a&#10;b"), defaultPresetKey },
        { "a key with a control character", withKeyA ("User/a&#1;"), defaultPresetKey },
        { "the longest key, non-ASCII", withKeyA (longest), longest },
        { "an empty key", withKeyA ({}), {} },
        { "a slot blob just under its limit, repaired", withSlotAText (slotNearTheLimit), "User/Alpha" },
        { "a plain form with a large root attribute of older states",
          binaryOf ("<KavroParams presetName=\"" + juce::String::repeatedString ("x", 28000) + "\"><PARAM id=\"mode\" value=\"1\"/></KavroParams>"),
          defaultPresetKey },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KavroAudioProcessor target;
        target.prepareToPlay (48000.0, 512);
        const auto counter = target.getStateSlots().getStateChangeCounter();
        restoreState (target, c.state);
        // The later checks mean something only for an accepted state; a refused one would leave
        // the fresh instance's values and could pass some of them.
        ASSERT_NE (target.getStateSlots().getStateChangeCounter(), counter) << "the state is accepted";
        EXPECT_EQ (target.getSlotPresetPath (0), c.keyA);
        // Attributes on the slot's root, such as the padded presetName, must be gone, or they
        // would be saved again each time.
        EXPECT_EQ (slotTree (target, 0).getNumProperties(), 0);
        EXPECT_EQ (restoreAndCheck (target, c.state.getData(), c.state.getSize()), juce::String());
    }
}

// The rule for keys also applies when a slot's details are written directly and not just on a
// restore, so a key that a later restore would drop does not get into a saved state.
TEST (SlotMeta, AKeyNoPresetCanHaveBecomesTheDefaultKey)
{
    KavroAudioProcessor p;
    // One character over the limit, a tab, and the delete character 127, which lies above the
    // usual control range below 32 and is easily missed by a check for that range alone.
    const juce::String keys[] { juce::String::repeatedString ("a", maxPresetKeyLength + 1), "User/a\tb",
                                "User/" + juce::String::charToString (127) };
    for (const auto& key : keys)
    {
        p.writeSlotMeta (1, key, false, true, {});
        EXPECT_EQ (p.getSlotPresetPath (1), defaultPresetKey);
    }
    // Spaces around an otherwise valid key are trimmed; they do not turn it into the default key.
    p.writeSlotMeta (1, " User/Mine ", false, true, {});
    EXPECT_EQ (p.getSlotPresetPath (1), "User/Mine");
}
