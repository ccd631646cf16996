// The shortcut keys on a real window: each key goes the whole JUCE way from the focused component
// up through the editor to the host's window around it.
#include "EditorScenes.h"
#include "common/ui/UiHarness.h"
#include "dialogs/PresetNameDialog.h"
#include "editor/EditorKeyMap.h"
#include "presets/PresetListCache.h"
#include "presets/PresetOrder.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using juce::KeyPress;
using juce::ModifierKeys;

// The host's window around the editor: it takes whatever the editor leaves.
struct HostWindow : juce::Component
{
    // Takes the editor's size, so the editor, left at 0, 0, fills it and host and editor
    // coordinates agree. The editor is only referenced here and stays owned by the scene.
    explicit HostWindow (juce::Component& editor)
    {
        setSize (editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
    }

    bool keyPressed (const KeyPress& key) override
    {
        // JUCE offers a key to the focused component and then to each parent until one returns
        // true, so an entry here means that nothing in the editor used the key.
        reached.add (key);
        return true;
    }

    juce::Array<KeyPress> reached;
};

enum class Effect
{
    // Nothing observed may change, and unless a text field has the focus the key must reach the
    // host.
    none,
    switchSlot,
    extraOptions,
    advancedPanel,
    presetBrowser,
    grit,
    nextPreset,
    previousPreset
};

enum class Focus
{
    editor,
    nameField,  // a dialog's text field
    valueEntry, // typing a fader's value
    afterOneClick
};

// Indexed by the value of Focus, so the order must follow the enumerators. The strings also end up
// in test names, where googletest takes only letters, digits and underscores.
const char* const focusNames[] { "Editor", "NameField", "ValueEntry", "AfterOneClick" };

void PrintTo (Focus where, std::ostream* os)
{
    *os << focusNames[(int) where];
}

struct KeyCase
{
    const char* name;
    KeyPress key;
    Effect withShortcuts; // with the editor focused
};

// Key presses as JUCE's X11 peer reports them: Alt+letter carries the plain letter, Control+letter
// a control character.
KeyPress typed (juce::juce_wchar c, int modifiers = 0) { return KeyPress ((int) c, ModifierKeys (modifiers), c); }

// Pairs keys that act with near misses that must not: Shift+Right steps the preset but plain Right
// does nothing, and A switches the slot while Alt+B does nothing.
std::vector<KeyCase> keyCases()
{
    const auto shift = ModifierKeys::shiftModifier;
    return {
        { "a", typed ('a'), Effect::switchSlot },
        { "A", typed ('A'), Effect::switchSlot },
        { "ShiftA", typed ('A', shift), Effect::switchSlot },
        { "AltB", typed ('b', ModifierKeys::altModifier), Effect::none },
        { "CtrlC", KeyPress ('c', ModifierKeys (ModifierKeys::ctrlModifier), 0x03), Effect::none },
        { "g", typed ('g'), Effect::extraOptions },
        { "I", typed ('I'), Effect::advancedPanel },
        { "P", typed ('P'), Effect::presetBrowser },
        { "M", typed ('M'), Effect::grit },
        { "Return", KeyPress (KeyPress::returnKey, {}, '\r'), Effect::none },
        { "space", KeyPress (KeyPress::spaceKey, {}, ' '), Effect::none },
        { "ShiftLeft", KeyPress (KeyPress::leftKey, ModifierKeys (shift), 0), Effect::previousPreset },
        { "ShiftRight", KeyPress (KeyPress::rightKey, ModifierKeys (shift), 0), Effect::nextPreset },
        { "Right", KeyPress (KeyPress::rightKey), Effect::none },
    };
}

// What the keys can change.
struct Observed
{
    int slot;
    // No Effect changes bypass; it is compared so that a key that toggles it fails the test.
    float bypass, grit;
    bool advancedPanel, extraOptions, presetBrowser;
    juce::String presetKey;

    bool operator== (const Observed& o) const
    {
        return std::tie (slot, bypass, grit, advancedPanel, extraOptions, presetBrowser, presetKey)
               == std::tie (o.slot, o.bypass, o.grit, o.advancedPanel, o.extraOptions, o.presetBrowser, o.presetKey);
    }
};

std::ostream& operator<< (std::ostream& os, const Observed& o)
{
    return os << "slot " << o.slot << ", bypass " << o.bypass << ", grit " << o.grit << ", advanced "
              << o.advancedPanel << ", extras " << o.extraOptions << ", browser " << o.presetBrowser << ", preset "
              << o.presetKey;
}

using KeyParam = std::tuple<KeyCase, bool, Focus>;

class EditorKeysWindowTest : public ::testing::TestWithParam<KeyParam>
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but TearDown still runs, with host and
        // window null.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display: run under xvfb-run";

        scene.open();
        host = std::make_unique<HostWindow> (*scene.editor);
        window = std::make_unique<DesktopWindow> (*host);
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
        // This state is static in JUCE, so a Shift or Control left from one case would reach the
        // next.
        juce::ModifierKeys::currentModifiers = {};
    }

    Observed observe()
    {
        auto& e = *scene.editor;
        auto& p = scene.processor;
        return { p.getStateSlots().getActiveSlot(), p.getRawValue (ParamIds::bypassOn), p.getRawValue (ParamIds::grit),
                 e.advancedPanel.isVisible(), e.extraOptionsPanel.isVisible(), e.presetCallout != nullptr,
                 p.getSlotPresetPath (p.getStateSlots().getActiveSlot()) };
    }

    // Works out the neighbouring preset from a freshly built list, so the expected key follows
    // whatever presets the processor offers instead of a fixed name.
    juce::String steppedKey (const juce::String& from, int direction)
    {
        PresetListCache list;
        list.rebuild (&scene.processor.getPresetManager());
        return stepPresetKey (getOrderedPresetKeys (list.getEntries()), from, direction);
    }

    // Changes at most the one field that the effect stands for; the other fields keep their
    // earlier values, so side effects show up as a difference.
    Observed expectedAfter (Observed o, Effect effect)
    {
        switch (effect)
        {
            case Effect::none: break;
            // Turns 0 into 1 and 1 into 0. The preset key is left alone, so the case relies on
            // both slots naming the same preset.
            case Effect::switchSlot: o.slot = 1 - o.slot; break;
            case Effect::extraOptions: o.extraOptions = ! o.extraOptions; break;
            case Effect::advancedPanel: o.advancedPanel = ! o.advancedPanel; break;
            case Effect::presetBrowser: o.presetBrowser = ! o.presetBrowser; break;
            case Effect::grit: o.grit = 1.0f - o.grit; break;
            case Effect::nextPreset: o.presetKey = steppedKey (o.presetKey, 1); break;
            case Effect::previousPreset: o.presetKey = steppedKey (o.presetKey, -1); break;
        }
        return o;
    }

    void focus (Focus where)
    {
        auto& e = *scene.editor;
        e.grabKeyboardFocus();
        switch (where)
        {
            case Focus::editor:
                break;

            case Focus::nameField:
            {
                QorDialog::showPresetNameDialog (&e, "Save Preset", "Name", "My preset", nullptr);
                pumpMessages (20);
                if (auto* field = findTextEditor (*e.topDialog))
                    field->grabKeyboardFocus();
                break;
            }

            case Focus::valueEntry:
            {
                const auto fader = e.inGainSlider.getBounds().getCentre().toFloat();
                window->click (fader);
                window->click (fader);
                pumpMessages (20);
                ASSERT_NE (e.inGainSlider.getCapsule(), nullptr);
                ASSERT_TRUE (e.inGainSlider.getCapsule()->getEditor().hasKeyboardFocus (false));
                break;
            }

            case Focus::afterOneClick:
            {
                showExtraOptionsPanel (e);
                // The button's bounds are relative to the panel: 32, 24 in a panel at 360, 164
                // gives 392, 188 in the editor, and with 128 by 32 pixels the click lands at 456,
                // 204.
                const auto one = e.optionOneButton.getBounds() + e.extraOptionsPanel.getPosition();
                window->click (one.getCentre().toFloat());
                ASSERT_EQ (scene.processor.optionOne.load(), 1) << "the click reached ONE";
                ASSERT_TRUE (e.hasKeyboardFocus (false)) << "and left the keys with the editor";
                break;
            }
        }
    }

    // Declared first and so destroyed last, after the host and window that refer to its editor.
    OpenEditor scene;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<DesktopWindow> window;
};

TEST_P (EditorKeysWindowTest, ConsumedOnlyWhereItActs)
{
    const auto& [c, shortcutsOn, where] = GetParam();
    // The two values differ only in the lowest bit, which the test treats as the switch for the
    // shortcuts.
    scene.processor.setShortcutFlags (shortcutsOn ? 3 : 2);
    focus (where);
    // A failed ASSERT in focus() only leaves focus(), so the test has to stop here itself.
    if (HasFatalFailure())
        return;

    const bool typing = where == Focus::nameField || where == Focus::valueEntry;
    ASSERT_EQ (typing, isInsideTextEditor (juce::Component::getCurrentlyFocusedComponent()));

    auto effect = c.withShortcuts;
    // Typing disables each effect, while switched-off shortcuts still leave the extra options key
    // working: with them off, "g" toggles the panel but "M" must go to the host.
    if (typing || (! shortcutsOn && effect != Effect::extraOptions))
        effect = Effect::none;

    // Taken after the focus is set up, because that can change the state: after the click on ONE
    // the extra options are already open, so "g" is expected to close them.
    const auto before = observe();
    const auto expected = expectedAfter (before, effect);
    window->keyPress (c.key);
    pumpMessages (30);

    EXPECT_EQ (observe(), expected);
    // With a text field focused, whether the key also travels on to the host is left open.
    if (! typing)
    {
        EXPECT_EQ (host->reached.size(), effect == Effect::none ? 1 : 0) << "the key reaches the host only when unused";
    }
}

void PrintTo (const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName (const ::testing::TestParamInfo<KeyParam>& info)
{
    const auto& [c, shortcutsOn, where] = info.param;
    return std::string (c.name) + (shortcutsOn ? "_On_" : "_Off_") + focusNames[(int) where];
}

// 14 keys, shortcuts on and off, and 4 focus places make 112 tests.
INSTANTIATE_TEST_SUITE_P (Keys, EditorKeysWindowTest,
                          ::testing::Combine (::testing::ValuesIn (keyCases()), ::testing::Bool(),
                                              ::testing::Values (Focus::editor, Focus::nameField, Focus::valueEntry,
                                                                 Focus::afterOneClick)),
                          caseName);
} // namespace
