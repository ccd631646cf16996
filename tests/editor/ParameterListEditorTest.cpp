// The plain parameter editor: one row per parameter, values followed by polling, edits sent to
// the host as gestures.
#include "editor/ParameterListEditor.h"
#include "processor/KavroAudioProcessor.h"
#include "stateformat/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
// Finds the first child of the given type inside a row, depth first.
template <typename ComponentType>
ComponentType* findInside (juce::Component& parent)
{
    // A child is tested before its own children, and those before the next sibling. The parent
    // itself is not tested.
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;
        if (auto* found = findInside<ComponentType> (*child))
            return found;
    }
    return nullptr;
}

// Counts the starts and ends of gestures separately, so that one left open shows up as two
// different numbers.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
    int begun = 0, ended = 0;
};

class ParameterListEditorTest : public ::testing::Test
{
protected:
    // Takes the child at position n as the row of the parameter with index n. This holds only
    // while the editor adds its rows in parameter order and has no other child in front of them.
    juce::Component& rowOf (const char* id)
    {
        const auto index = processor.apvts.getParameter (id)->getParameterIndex();
        return *editor.getChildComponent (index);
    }

    // Lets the editor's refresh timer run.
    static void tick() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

    // Declared before the editor that is built on it, so that it is constructed first and
    // destroyed last.
    KavroAudioProcessor processor;
    ParameterListEditor editor { processor };
};
} // namespace

TEST_F (ParameterListEditorTest, ShowsOneRowPerParameterWithItsName)
{
    ASSERT_EQ (editor.getNumChildComponents(), processor.getParameters().size());
    auto* name = findInside<juce::Label> (rowOf (ParamIds::releaseMs));
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->getText(), "Release");
}

TEST_F (ParameterListEditorTest, FollowsValuesThatTheHostChanges)
{
    // These are normalised values: 1.0 turns warm on and picks the last choice of safeLimiterMode.
    processor.apvts.getParameter (ParamIds::warm)->setValueNotifyingHost (1.0f);
    processor.apvts.getParameter (ParamIds::safeLimiterMode)->setValueNotifyingHost (1.0f);
    processor.apvts.getParameter (ParamIds::outGainDb)->setValueNotifyingHost (0.4f);
    // The rows poll, so they show the new values only after the message loop has run.
    tick();

    EXPECT_TRUE (findInside<juce::ToggleButton> (rowOf (ParamIds::warm))->getToggleState());
    EXPECT_EQ (findInside<juce::ComboBox> (rowOf (ParamIds::safeLimiterMode))->getText(), "Aggro");
    auto* slider = findInside<juce::Slider> (rowOf (ParamIds::outGainDb));
    // The row's slider itself works in normalised values and leaves the units to its text: 0.4
    // reads as -6.00 dB.
    EXPECT_FLOAT_EQ ((float) slider->getValue(), 0.4f);
    EXPECT_EQ (slider->getTextFromValue (slider->getValue()), "-6.00 dB");
}

TEST_F (ParameterListEditorTest, SendsEditsAsOneGestureEach)
{
    auto* bypass = processor.apvts.getParameter (ParamIds::bypassOn);
    GestureCounter gestures;
    // Listens to the bypass alone, so the edits of mode and release further down do not add to the
    // counts.
    bypass->addListener (&gestures);

    auto* toggle = findInside<juce::ToggleButton> (rowOf (ParamIds::bypassOn));
    // The click is posted to the message queue and takes effect while tick runs the loop. The two
    // edits below notify synchronously and need no tick.
    toggle->triggerClick();
    tick();
    EXPECT_EQ (bypass->getValue(), 1.0f);

    findInside<juce::ComboBox> (rowOf (ParamIds::mode))->setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (processor.apvts.getParameter (ParamIds::mode)->getValue(), 1.0f);

    // The slider takes 0.75 as a normalised value, while getRawValue gives the result in real
    // units, 612.5.
    findInside<juce::Slider> (rowOf (ParamIds::releaseMs))->setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.getRawValue (ParamIds::releaseMs), 612.5f);

    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    // The listener lives on this test's stack and the processor outlives it, so it has to be
    // removed before the test returns.
    bypass->removeListener (&gestures);
}
