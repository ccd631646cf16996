// A host or a damaged automation lane may send NaN or an infinity for any parameter: the
// parameter keeps its value, the audio stays finite, the texts stay readable and a state saved
// afterwards loads back whole.
#include "StateTestSupport.h"
#include "processor/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
using namespace kavro::test;

// One block lasts about 10.7 ms, so 50 blocks are roughly half a second and 100 blocks roughly one
// second.
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

// Away from every default, so that a lost value shows; bypass stays off so that the audio is processed.
const std::map<std::string, float> nonDefaultValues {
    { ParamIds::inGainDb, -4.5f },      { ParamIds::outGainDb, -2.0f },    { ParamIds::bypassOn, 0.0f },
    { ParamIds::clampCeilDb, -6.0f },   { ParamIds::releaseMs, 400.0f },   { ParamIds::inputHpf, 40.0f },
    { ParamIds::inputLpf, 12000.0f },   { ParamIds::safeLimiterMode, 2.0f }, { ParamIds::clampLinkMode, 1.0f },
    { ParamIds::warm, 1.0f },           { ParamIds::clara, 1.0f },         { ParamIds::mode, 1.0f },
    { ParamIds::trafo, 1.0f },          { ParamIds::tube, 1.0f },          { ParamIds::grit, 1.0f },
    { ParamIds::fx, 1.0f },
};

// The flag starts true because each sample is ANDed into it; one bad sample clears it for good.
struct RenderedBlock
{
    bool finite = true;
    double rms = 0.0;
};

// One block of a 1 kHz sine at -6 dBFS through processBlock; the phase runs on from block to block.
RenderedBlock renderSineBlock (KavroAudioProcessor& p, int& samplePosition)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        const auto x = 0.5f * (float) std::sin (2.0 * M_PI * 1000.0 * (samplePosition + i) / sampleRate);
        buffer.setSample (0, i, x);
        buffer.setSample (1, i, x);
    }
    samplePosition += blockSize;

    juce::MidiBuffer midi;
    // The processor works in place, so the buffer holds the output from here on.
    p.processBlock (buffer, midi);

    RenderedBlock block;
    double sum = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const auto y = buffer.getSample (c, i);
            block.finite = block.finite && std::isfinite (y);
            sum += (double) y * y;
        }
    // The mean covers both channels, 1024 samples. A sine of amplitude 0.5 passed through
    // unchanged would give about 0.354.
    block.rms = std::sqrt (sum / (2.0 * blockSize));
    return block;
}

// Renders the blocks and returns the level of the last one; every block must be finite.
double renderBlocks (KavroAudioProcessor& p, int& samplePosition, int count, const char* when)
{
    RenderedBlock block;
    for (int b = 0; b < count; ++b)
    {
        // Each pass overwrites the block, so the returned level leaves out the settling at the
        // start.
        block = renderSineBlock (p, samplePosition);
        EXPECT_TRUE (block.finite) << "block " << b << " " << when;
    }
    return block.rms;
}

// 2147483648 is the size of the lowest 32-bit integer, which commonly appears when a float that
// does not fit is converted to int. The search also finds it behind a minus sign. The clamped
// limit 2147483647 passes.
bool isSaneText (const juce::String& text)
{
    return text.isNotEmpty() && ! text.containsIgnoreCase ("nan") && ! text.containsIgnoreCase ("inf")
           && ! text.contains ("2147483648");
}

// GoogleTest allows only letters, digits and underscores in the names of cases, so the sign
// becomes a word. NaN is tested first because it compares false with zero and would otherwise come
// out as MinusInf.
std::string nameOf (float value)
{
    return std::isnan (value) ? "NaN" : value > 0.0f ? "PlusInf" : "MinusInf";
}

// Each case pairs one parameter id with one non-finite value.
class NonFiniteParameter : public ::testing::TestWithParam<std::tuple<const char*, float>>
{
protected:
    const char* id() const { return std::get<0> (GetParam()); }
    float nonFinite() const { return std::get<1> (GetParam()); }

    // The values are in real units such as dB and Hz, not in the host's 0 to 1 scale.
    void setNonDefaultValues (KavroAudioProcessor& p)
    {
        for (const auto& [parameterId, value] : nonDefaultValues)
            setReal (p, parameterId.c_str(), value);
    }
};

TEST_P (NonFiniteParameter, IsIgnoredByTheAudioTheTextsAndTheSavedState)
{
    KavroAudioProcessor p;
    p.prepareToPlay (sampleRate, blockSize);
    setNonDefaultValues (p);
    // Slot index 1 is recorded while slot 0 is the active one, so that the end of the test can
    // tell whether the bad value or the restore reached the other slot.
    std::map<std::string, juce::var> slotBBefore;
    for (auto* tracked : trackedParamIds)
        slotBBefore[tracked] = slotValue (p, 1, tracked);

    // All the render calls share this position, so the sine has no jump between the phases of the
    // test that could disturb the levels.
    int position = 0;
    const auto levelBefore = renderBlocks (p, position, 50, "before");
    auto& param = parameter (p, id());
    const auto valueBefore = param.getValue();
    const auto textBefore = param.getCurrentValueAsText();

    // The host's path takes a normalised value, and the bad number goes in without any conversion
    // before it.
    param.setValueNotifyingHost (nonFinite());
    renderBlocks (p, position, 10, "while the value is not finite");

    // The comparison is exact because the value must not have been touched. A stored NaN would
    // fail too, since NaN equals nothing.
    EXPECT_EQ (param.getValue(), valueBefore) << "the parameter keeps its value";
    EXPECT_EQ (param.getCurrentValueAsText(), textBefore);
    // The text is asked for the bad value itself, apart from what the parameter holds.
    EXPECT_TRUE (isSaneText (param.getText (nonFinite(), 0))) << param.getText (nonFinite(), 0);
    EXPECT_TRUE (std::isfinite (p.getRawValue (id())));
    // The state is saved while the bad value is still the last one sent, before the good value is
    // set again.
    const auto saved = saveState (p);

    param.setValueNotifyingHost (valueBefore);
    const auto levelAfter = renderBlocks (p, position, 100, "after the value came back");
    // The limits allow about 6 dB either way. A NaN level fails both comparisons, so a processor
    // that never recovers is caught here.
    EXPECT_GT (levelAfter, levelBefore * 0.5) << "the signal is back";
    EXPECT_LT (levelAfter, levelBefore * 2.0) << "the signal is back";

    // A fresh processor starts from its defaults, so the values found in it must have come from
    // the saved state.
    KavroAudioProcessor restored;
    restoreState (restored, saved);
    EXPECT_EQ (restored.getStateSlots().getActiveSlot(), 0);
    for (const auto& [parameterId, value] : nonDefaultValues)
        EXPECT_NEAR (realValue (restored, parameterId.c_str()), value, 0.01f) << parameterId;
    for (auto* tracked : trackedParamIds)
        EXPECT_EQ (slotValue (restored, 1, tracked), slotBBefore[tracked]) << "slot B keeps " << tracked;
}

// The ids come from the parameter table, so a new parameter joins the suite by itself. The check
// of restored values covers it only once it has an entry in nonDefaultValues.
std::vector<const char*> allParameterIds()
{
    std::vector<const char*> ids;
    for (const auto& descriptor : parameterTable)
        ids.push_back (descriptor.id);
    return ids;
}

// Every id meets NaN and both infinities, 48 cases for sixteen parameters, with names such as
// inGainDbNaN.
INSTANTIATE_TEST_SUITE_P (
    EveryParameter, NonFiniteParameter,
    ::testing::Combine (::testing::ValuesIn (allParameterIds()),
                        ::testing::Values (std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity())),
    [] (const auto& testCase)
    { return std::string (std::get<0> (testCase.param)) + nameOf (std::get<1> (testCase.param)); });
} // namespace

TEST (NonFiniteParameterText, EveryValueHasAReadableText)
{
    using namespace ParameterText;
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

    // The converters share one signature, so a plain function pointer can pick one for each row.
    struct Row
    {
        juce::String (*toText) (float, int);
        float value;
        const char* text;
    };
    // NaN reads as the default, such as 150 ms, and the infinities as the ends of the range, 1 ms
    // and 2000 ms. The low-pass is off at its top end, the high-pass at its bottom end. The finite
    // 3.0e9 is not held to the range but stops at the largest 32-bit integer.
    const Row rows[] {
        { dbStringFromValue, nan, "0.00 dB" },    { dbStringFromValue, inf, "30.00 dB" },
        { dbStringFromValue, -inf, "-30.00 dB" }, { msStringFromValue, nan, "150 ms" },
        { msStringFromValue, inf, "2000 ms" },    { msStringFromValue, -inf, "1 ms" },
        { msStringFromValue, 3.0e9f, "2147483647 ms" },
        { hpfStringFromValue, nan, "Off" },       { hpfStringFromValue, inf, "20000 Hz" },
        { hpfStringFromValue, -inf, "Off" },      { hpfStringFromValue, 3.0e9f, "2147483647 Hz" },
        { lpfStringFromValue, nan, "Off" },       { lpfStringFromValue, inf, "Off" },
        { lpfStringFromValue, -inf, "10 Hz" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.toText (row.value, 0), row.text) << row.value;
}
