// A value that is not finite, sent by a host, leaves every control where its parameter is.
#include "EditorScenes.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace kavro::test::editor;
using Editor = KavroAudioProcessorEditor;

// Pairs a parameter with the editor control attached to it. The control is reached through a plain
// function pointer, because the table of cases is built before an editor exists to take a
// reference from.
struct NonFiniteControlCase
{
    const char* parameterID;
    juce::Component& (*control) (Editor&);
    // If this were the default, a control that kept its value could not be told from one that had
    // fallen back.
    float value;   // in real units, away from the default
};

// A lambda without captures converts to the function pointer in the case. The return type must be
// spelled out, since a deduced one would drop the reference and try to copy the member.
#define KAVRO_NONFINITE_CONTROL(member) [] (Editor& e) -> juce::Component& { return e.member; }

class NonFiniteControlTest : public ::testing::TestWithParam<NonFiniteControlCase>
{
};

TEST_P (NonFiniteControlTest, ControlKeepsTheParameterValue)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    // A fresh editor for each number keeps the state left by one from hiding or causing a failure
    // with the next.
    for (float nonFinite : { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity })
    {
        OpenEditor scene;
        scene.open();
        setParameter (scene.processor, GetParam().parameterID, GetParam().value);
        auto& control = GetParam().control (*scene.editor);

        // Unlike setParameter above, which takes real units, this call takes the normalised value,
        // so the number goes in without a conversion.
        scene.processor.apvts.getParameter (GetParam().parameterID)->setValueNotifyingHost (nonFinite);

        if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        {
            // A slider that has taken NaN fails here too, because no comparison with NaN holds.
            EXPECT_NEAR (slider->getValue(), GetParam().value, 1.0e-3) << nonFinite;
            EXPECT_EQ (slider->getTextFromValue (slider->getValue()), slider->getTextFromValue (GetParam().value));
        }
        else
        {
            // The button cases all use 1.0, so they expect the button to stay on. The reference
            // cast throws if a control is neither a slider nor a button, which fails the test.
            EXPECT_EQ (dynamic_cast<juce::Button&> (control).getToggleState(), GetParam().value > 0.5f) << nonFinite;
        }
    }
}

// The parameter ID becomes the test's name, so it may hold only letters, digits and underscores
// and can appear in one case only.
INSTANTIATE_TEST_SUITE_P (
    EveryControl, NonFiniteControlTest,
    ::testing::Values (NonFiniteControlCase { ParamIds::inGainDb, KAVRO_NONFINITE_CONTROL (inGainSlider), 6.5f },
                       NonFiniteControlCase { ParamIds::outGainDb, KAVRO_NONFINITE_CONTROL (outGainSlider), -12.25f },
                       NonFiniteControlCase { ParamIds::clampCeilDb, KAVRO_NONFINITE_CONTROL (clampCeilSlider), -9.0f },
                       NonFiniteControlCase { ParamIds::releaseMs, KAVRO_NONFINITE_CONTROL (releaseKnob), 900.0f },
                       NonFiniteControlCase { ParamIds::inputHpf, KAVRO_NONFINITE_CONTROL (hpfKnob), 120.0f },
                       NonFiniteControlCase { ParamIds::inputLpf, KAVRO_NONFINITE_CONTROL (lpfKnob), 8000.0f },
                       NonFiniteControlCase { ParamIds::warm, KAVRO_NONFINITE_CONTROL (warmButton), 1.0f },
                       NonFiniteControlCase { ParamIds::trafo, KAVRO_NONFINITE_CONTROL (trafoButton), 1.0f },
                       NonFiniteControlCase { ParamIds::tube, KAVRO_NONFINITE_CONTROL (tubeButton), 1.0f },
                       NonFiniteControlCase { ParamIds::clara, KAVRO_NONFINITE_CONTROL (claraButton), 1.0f },
                       NonFiniteControlCase { ParamIds::grit, KAVRO_NONFINITE_CONTROL (gritButton), 1.0f },
                       NonFiniteControlCase { ParamIds::fx, KAVRO_NONFINITE_CONTROL (fxButton), 1.0f },
                       NonFiniteControlCase { ParamIds::bypassOn, KAVRO_NONFINITE_CONTROL (bypassButton), 1.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.parameterID); });
} // namespace
