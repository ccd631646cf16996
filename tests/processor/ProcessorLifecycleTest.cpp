/*
 * Checks what a newly built processor tells its host: its fixed answers, the channel layouts it
 * takes, the state of its two slots, its raw parameter values and the value reports it sends under
 * two wrapper types. The first four tests build the processor directly and question it at once.
 * The last two build it through makeProcessorFor, attach a ReportedValues listener and run the
 * message loop before they look at what arrived.
 */
#include "processor/KavroAudioProcessor.h"

#include <gtest/gtest.h>
#include <map>

namespace
{
using Set = juce::AudioChannelSet;

// A disabled set still adds a bus, one without channels, so the disabled rows below test an empty
// bus and not an absent one.
juce::AudioProcessor::BusesLayout layout (Set in, Set out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}

// What JUCE's plug-in wrappers hear: each parameter's reported values, by index.
struct ReportedValues : juce::AudioProcessorListener
{
    // Appends instead of overwriting, so a value reported twice shows up as two entries.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index].push_back (value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::map<int, std::vector<float>> values;
};

// JUCE's AudioProcessor constructor picks up the type set here, so it has to be set before
// make_unique. It is put back afterwards, or processors built later on this thread would take it
// over.
std::unique_ptr<KavroAudioProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto p = std::make_unique<KavroAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

// Timers and posted messages run only while this thread dispatches, so each check on reports needs
// this call first. A report that takes longer than 150 ms is missed.
void letTheMessageThreadRun()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
}
} // namespace

TEST (ProcessorLifecycle, FixedAnswersToTheHost)
{
    KavroAudioProcessor p;
    EXPECT_EQ (p.getName(), "Kavro");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Kavro"); // hosts list the one program by this name
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST (ProcessorLifecycle, AcceptsMonoAndStereoOnlyWithMatchingInput)
{
    KavroAudioProcessor p;
    struct Row { Set in, out; bool accepted; };
    // Equal sets are needed but not enough: LCR to LCR and quadraphonic to quadraphonic match and
    // are still refused.
    const Row rows[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    for (const auto& r : rows)
        EXPECT_EQ (p.isBusesLayoutSupported (layout (r.in, r.out)), r.accepted)
            << r.in.getDescription() << " -> " << r.out.getDescription();
}

TEST (ProcessorLifecycle, StartsWithEqualStartingPointsAtTheDefaults)
{
    KavroAudioProcessor p;
    EXPECT_TRUE (p.getStateSlots().hasStartingPoint (0));
    EXPECT_TRUE (p.getStateSlots().hasStartingPoint (1));
    EXPECT_EQ (p.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_EQ (p.getStateSlots().getDirtyMask (1), 0u);
    EXPECT_EQ (p.getStateSlots().getActiveSlot(), 0);
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_TRUE (p.rtAsync.isTimerRunning());
    // The loop below indexes both vectors by position in trackedParamIds, so readSlotBaseline must
    // fill them in that order with an entry for each id.
    std::vector<float> baselineA, baselineB;
    p.readSlotBaseline (0, baselineA);
    p.readSlotBaseline (1, baselineB);
    for (size_t i = 0; i < trackedParamIds.size(); ++i)
    {
        auto* param = p.apvts.getParameter (trackedParamIds[i]);
        // getDefaultValue is normalised to 0..1, so the baselines are compared in that form and
        // not in dB or ms.
        EXPECT_FLOAT_EQ (baselineA[i], param->getDefaultValue()) << trackedParamIds[i];
        EXPECT_FLOAT_EQ (baselineB[i], baselineA[i]);
    }
    EXPECT_EQ (p.getOutputLevelDb (0), -100.0f);
    EXPECT_EQ (p.getOutputLevelDb (1), -100.0f);
}

TEST (ProcessorLifecycle, RawParameterPointersFollowTheParameters)
{
    KavroAudioProcessor p;
    // setValueNotifyingHost takes a normalised value while getRawValue answers in the parameter's
    // own unit, so 6 dB is converted on the way in and read back as 6.0. The parameters left alone
    // below must still read their defaults.
    p.apvts.getParameter ("outGainDb")->setValueNotifyingHost (p.apvts.getParameter ("outGainDb")->convertTo0to1 (6.0f));
    p.apvts.getParameter ("mode")->setValueNotifyingHost (1.0f);
    EXPECT_FLOAT_EQ (p.getRawValue (ParamIds::outGainDb), 6.0f);
    EXPECT_FLOAT_EQ (p.getRawValue (ParamIds::mode), 1.0f);
    EXPECT_FLOAT_EQ (p.getRawValue (ParamIds::releaseMs), 150.0f);
    EXPECT_FLOAT_EQ (p.getRawValue (ParamIds::inputLpf), 20001.0f);
    EXPECT_FLOAT_EQ (p.getRawValue (ParamIds::safeLimiterMode), 1.0f);
}

// JUCE's LV2 wrapper tells the host a value only after it changes: Kavro reports every value once
// after preparation and after each restore, so that hosts show real values. VST3 hosts read
// them, and there a report would count as an edit by the user.
TEST (ProcessorLifecycle, ReportsEveryValueToAnLv2HostAfterPreparationAndRestore)
{
    auto p = makeProcessorFor (juce::AudioProcessor::wrapperType_LV2);
    ReportedValues reported;
    p->addListener (&reported);
    // Running the loop before preparation shows that construction alone queues no report.
    letTheMessageThreadRun();
    EXPECT_TRUE (reported.values.empty());

    p->prepareToPlay (48000.0, 512);
    letTheMessageThreadRun();

    const auto& parameters = p->getParameters();
    ASSERT_EQ (reported.values.size(), (size_t) parameters.size());
    // Comparing with a one-element vector checks the count as well as the value: the right value
    // sent twice fails.
    for (auto* parameter : parameters)
        EXPECT_EQ (reported.values[parameter->getParameterIndex()], std::vector<float> { parameter->getValue() })
            << parameter->getName (64);

    juce::MemoryBlock state;
    p->apvts.getParameter (ParamIds::releaseMs)->setValueNotifyingHost (0.75f);
    p->getStateInformation (state);
    // The 0.75 set above has already reached the listener, so the record is emptied before the
    // restore. The restore brings back values that are already in place, so reporting only changed
    // ones would leave entries missing.
    reported.values.clear();
    p->setStateInformation (state.getData(), (int) state.getSize());
    letTheMessageThreadRun();

    // This must stop the test on a mismatch: operator[] below would insert an empty vector for a
    // missing index, and back() on that is undefined.
    ASSERT_EQ (reported.values.size(), (size_t) parameters.size());
    for (auto* parameter : parameters)
        EXPECT_EQ (reported.values[parameter->getParameterIndex()].back(), parameter->getValue()) << parameter->getName (64);
    // The listener is declared after the processor and so destroyed before it; without this the
    // processor would keep a dangling pointer.
    p->removeListener (&reported);
}

TEST (ProcessorLifecycle, ReportsNothingToAVst3Host)
{
    auto p = makeProcessorFor (juce::AudioProcessor::wrapperType_VST3);
    ReportedValues reported;
    p->addListener (&reported);
    p->prepareToPlay (48000.0, 512);
    letTheMessageThreadRun();
    EXPECT_TRUE (reported.values.empty());
    p->removeListener (&reported);
}
